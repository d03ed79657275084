#pragma once
// What the model browser, the details window and the query runner share:
// model files in a folder, loading a model into the default model group
// (keyed by the model's full path), attribute descriptions as dictionaries.

#include "platform/db/Model.h"
#include "platform/foundation/PropertyListValue.h"

#include <memory>
#include <string>
#include <vector>

namespace vorn {

namespace QueryUtilities {

// The full paths of the folder's entries whose extension is one of the
// given ones (without the dot), in the order the folder lists them (sorted
// by name here, so the order is the same every time); sub-folders are not
// searched; a missing folder gives none.
std::vector<std::string> findFilesWithExtensions(const std::vector<std::string>& extensions,
                                                 const std::string& folder);

// The model files of the folder, in the same order: those with a model
// extension ("eomodel", "eomodeld") and every SQLite database file, which
// stands as its own model.
std::vector<std::string> findModelFiles(const std::string& folder);

// Whether the path names a model: a model extension, or a SQLite database.
bool isModelFile(const std::string& path);

// The model of that file, read once and then kept in the default group.
// Null when it cannot be read; with displayErrorPanel an alert titled
// errorTitle says "Could not load model file\n<path>".
std::shared_ptr<const Model> loadModel(const std::string& path, bool displayErrorPanel, const std::string& errorTitle);

// Each description parsed as a dictionary; one that is no dictionary gives
// an empty one.
std::vector<PropertyListValue::Dictionary> convertAttributeDescriptionsToDictionaries(
    const std::vector<std::string>& descriptions);

// The description text of a model attribute, as the details window keeps it.
std::string descriptionOfAttribute(const ModelAttribute& attribute);

}  // namespace QueryUtilities

}  // namespace vorn
