/*
 * Turns the condition texts typed per attribute into one printed qualifier, and checks dropped
 * bytes before they become a QueryDragInfo. buildQueryQualifier takes each row's attribute name
 * from its description, has the row's text rewritten and parsed, and joins the parsed results.
 * Parser errors are caught here and come back as null, an empty name or an empty optional.
 */
#include "datatools/QueryQualifierText.h"

#include "platform/db/DbError.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/PropertyListError.h"
#include "platform/foundation/Utf8.h"

#include <array>
#include <cctype>

namespace vorn {

namespace {

// The cast matters because isspace is undefined for negative values, which bytes of non-ASCII
// UTF-8 can be where char is signed.
bool isBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// The whole word must match: ">" counts, but ">5" written without a blank does not and gets no
// attribute name.
bool isOperatorWord(std::string_view word) {
    static constexpr std::array<std::string_view, 6> operators = {"<", ">", "<=", ">=", "=", "!="};
    for (std::string_view op : operators)
        if (word == op) return true;
    return false;
}

bool hasNonBlank(std::string_view text) {
    for (char c : text)
        if (!isBlank(c)) return true;
    return false;
}

}  // namespace

// Blank runs and words are copied in turn, each pass using up at least one character. With
// attribute age, "> 5 and < 9" becomes "age >  5  and  age <  9 ".
std::string qualifierSourceForAttribute(std::string_view text, const std::string& attribute) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t start = i;
        if (isBlank(text[i])) {
            while (i < text.size() && isBlank(text[i])) ++i;
            out.append(text.substr(start, i - start));
            continue;
        }
        while (i < text.size() && !isBlank(text[i])) ++i;
        const std::string_view word = text.substr(start, i - start);
        if (isOperatorWord(word)) out.append(attribute).append(" ");
        out.append(word).append(" ");
    }
    return out;
}

std::unique_ptr<Qualifier> qualifierForAttribute(std::string_view text, const std::string& attribute) {
    try {
        return qualifierWithQualifierFormat(qualifierSourceForAttribute(text, attribute));
    } catch (const DbError&) {
        return nullptr;
    }
}

// A description that does not parse, is no dictionary or has no string under "name" gives the
// empty name.
std::string attributeNameOf(const std::string& description) {
    try {
        const PropertyListValue value = parsePropertyList(description);
        if (const PropertyListValue::Dictionary* dict = value.asDictionary()) {
            const auto it = dict->find("name");
            if (it != dict->end())
                if (const std::string* name = it->second.asString()) return *name;
        }
    } catch (const PropertyListError&) {
    }
    return {};
}

// An empty optional means the edit is refused; an empty string means that no row has a condition.
std::optional<std::string> buildQueryQualifier(const QueryInfo& info, std::size_t editedRow,
                                               std::string_view editedText) {
    const std::vector<std::string>& attributes = info.attributes();
    const std::vector<std::string>& qualifiers = info.qualifiers();
    std::unique_ptr<Qualifier> edited;
    if (hasNonBlank(editedText)) {
        // A row past the end has no name, and its text must still parse, though the loop below
        // never adds it.
        const std::string name = editedRow < attributes.size() ? attributeNameOf(attributes[editedRow]) : std::string();
        edited = qualifierForAttribute(editedText, name);
        if (!edited) return std::nullopt;
    }
    std::vector<Qualifier> parts;
    for (std::size_t row = 0; row < attributes.size(); ++row) {
        if (row == editedRow) {
            if (edited) parts.push_back(std::move(*edited));
            // The edited row's stored text is skipped even when the new text is blank, so blanking
            // a row removes its condition.
            continue;
        }
        if (row >= qualifiers.size() || qualifiers[row].empty()) continue;
        if (std::unique_ptr<Qualifier> q = qualifierForAttribute(qualifiers[row], attributeNameOf(attributes[row])))
            parts.push_back(std::move(*q));
    }
    if (parts.empty()) return std::string();
    // A single condition is printed as it is, without an And around it.
    if (parts.size() == 1) return printQualifier(parts.front());
    Qualifier all;
    all.kind = Qualifier::Kind::And;
    all.children = std::move(parts);
    return printQualifier(all);
}

std::optional<QueryDragInfo> readQueryDragData(std::string_view bytes) {
    if (bytes.size() < 2 || bytes.back() != '\0') return std::nullopt;
    const std::string_view text = bytes.substr(0, bytes.size() - 1);
    if (text.find('\0') != std::string_view::npos || !utf8IsValid(text)) return std::nullopt;
    try {
        const PropertyListValue value = parsePropertyList(std::string(text));
        const PropertyListValue::Dictionary* dict = value.asDictionary();
        if (!dict) return std::nullopt;
        // The keys are checked here because readFromDictionary takes a missing one as empty
        // instead of raising.
        for (const char* key : {"EntityKey", "EntityAttributesKey", "EntityQualifiersKey", "ModelPath"})
            if (dict->find(key) == dict->end()) return std::nullopt;
        QueryDragInfo info;
        info.readFromDictionary(*dict);
        if (info.attributes().size() != info.qualifiers().size()) return std::nullopt;
        return info;
    } catch (const PropertyListError&) {
        return std::nullopt;
    }
}

}  // namespace vorn
