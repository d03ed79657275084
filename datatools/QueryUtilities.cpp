/*
 * Finds model files in a folder, loads models through the default model group, and turns attribute
 * descriptions into dictionaries and attributes into description texts. Both folder searches start
 * from one sorted list of entry names and rebuild each path by joining folder and name. Loading
 * asks the group first and reads the file only when the group has no model for that path. A folder
 * that cannot be listed, a model that fails to load or a text that does not parse gives an empty
 * or null result instead of an exception.
 */
#include "datatools/QueryUtilities.h"

#include "platform/db/DbError.h"
#include "platform/db/ModelGroup.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/PropertyListError.h"
#include "platform/foundation/PropertyListWriter.h"
#include "workbook/WorkbookAlerts.h"

#include <algorithm>
#include <filesystem>

namespace vorn {

namespace QueryUtilities {

namespace {
// The names of the folder's entries, sorted; none for a missing folder.
std::vector<std::string> sortedEntryNames(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec), end;
    if (ec) return names;
    for (; it != end; it.increment(ec)) {
        // A failing step stops the listing; the names gathered so far are still sorted and
        // returned.
        if (ec) break;
        names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool hasModelExtension(const std::string& path) {
    std::filesystem::path p(path);
    while (!p.empty() && p.filename().empty()) p = p.parent_path();
    // The match is exact, dot and case included, so "x.EOMODEL" is not a model by its extension.
    const std::string ext = p.extension().string();
    return ext == ".eomodel" || ext == ".eomodeld";
}
}  // namespace

std::vector<std::string> findFilesWithExtensions(const std::vector<std::string>& extensions,
                                                 const std::string& folder) {
    std::vector<std::string> out;
    for (const std::string& name : sortedEntryNames(folder)) {
        const std::string ext = std::filesystem::path(name).extension().string();
        // A name without an extension gives "" and one ending in a dot gives ".". Without this
        // test, substr(1) on the empty string would throw.
        if (ext.size() < 2) continue;
        if (std::find(extensions.begin(), extensions.end(), ext.substr(1)) != extensions.end())
            out.push_back((std::filesystem::path(folder) / name).string());
    }
    return out;
}

bool isModelFile(const std::string& path) { return hasModelExtension(path) || isSqliteDatabaseFile(path); }

std::vector<std::string> findModelFiles(const std::string& folder) {
    std::vector<std::string> out;
    for (const std::string& name : sortedEntryNames(folder)) {
        const std::string path = (std::filesystem::path(folder) / name).string();
        if (isModelFile(path)) out.push_back(path);
    }
    return out;
}

std::shared_ptr<const Model> loadModel(const std::string& path, bool displayErrorPanel, const std::string& errorTitle) {
    ModelGroup& group = ModelGroup::defaultGroup();
    try {
        if (std::shared_ptr<const Model> model = group.modelAtPath(path)) return model;
        std::shared_ptr<const Model> model = Model::initWithContentsOfFile(path);
        group.addModel(model);
        // Asking the group again, rather than returning the fresh object, gives the first caller
        // the same answer later callers get from the lookup above.
        return group.modelAtPath(path);
    } catch (const std::exception&) {
        if (displayErrorPanel) workbookAlert(errorTitle, "Could not load model file\n" + path, "");
        return nullptr;
    }
}

std::vector<PropertyListValue::Dictionary> convertAttributeDescriptionsToDictionaries(
    const std::vector<std::string>& descriptions) {
    // One dictionary goes out per description, in order, so index i here belongs to description i
    // even when that text fails to parse.
    std::vector<PropertyListValue::Dictionary> out;
    for (const std::string& text : descriptions) {
        PropertyListValue::Dictionary dict;
        try {
            const PropertyListValue value = parsePropertyList(text);
            if (const PropertyListValue::Dictionary* d = value.asDictionary()) dict = *d;
        } catch (const PropertyListError&) {
        }
        out.push_back(std::move(dict));
    }
    return out;
}

std::string descriptionOfAttribute(const ModelAttribute& attribute) {
    // Only the name is written in every case. An empty column, class or definition leaves its key
    // out, so an attribute with just a name gives a dictionary of one key.
    PropertyListValue::Dictionary dict;
    dict["name"] = PropertyListValue(attribute.name);
    if (!attribute.columnName.empty()) dict["columnName"] = PropertyListValue(attribute.columnName);
    if (!attribute.valueClassName.empty()) dict["valueClassName"] = PropertyListValue(attribute.valueClassName);
    if (!attribute.definition.empty()) dict["definition"] = PropertyListValue(attribute.definition);
    return printPropertyList(PropertyListValue(std::move(dict)));
}

}  // namespace QueryUtilities

}  // namespace vorn
