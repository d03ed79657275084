/*
 * Holds a query's entity name with two parallel lists, attribute descriptions and qualifier texts,
 * and turns them into property-list text and back. Entry i of one list belongs to entry i of the
 * other; setEntity and addAttribute fill both together. dataStream and loadFromDataStream do the
 * text work and leave the keys to the virtual writeToDictionary and readFromDictionary, so a
 * QueryDragInfo carries its model path through the same two calls.
 */
#include "datatools/QueryInfo.h"

#include "platform/foundation/PropertyList.h"
#include "platform/foundation/PropertyListError.h"
#include "platform/foundation/PropertyListWriter.h"

namespace vorn {

namespace {

// A missing key gives an empty list, while a value or an entry of the wrong kind raises
// PropertyListError.
std::vector<std::string> stringsOf(const PropertyListValue::Dictionary& dict, const char* key) {
    std::vector<std::string> out;
    auto it = dict.find(key);
    if (it == dict.end()) return out;
    const PropertyListValue::Array* items = it->second.asArray();
    if (!items) throw PropertyListError(std::string("\"") + key + "\" is not an array", 0, 0);
    for (const PropertyListValue& item : *items) {
        const std::string* s = item.asString();
        if (!s) throw PropertyListError(std::string("an entry of \"") + key + "\" is not a string", 0, 0);
        out.push_back(*s);
    }
    return out;
}

std::string stringOf(const PropertyListValue::Dictionary& dict, const char* key) {
    auto it = dict.find(key);
    if (it == dict.end()) return {};
    const std::string* s = it->second.asString();
    if (!s) throw PropertyListError(std::string("\"") + key + "\" is not a string", 0, 0);
    return *s;
}

PropertyListValue arrayOf(const std::vector<std::string>& items) {
    PropertyListValue::Array out;
    for (const std::string& s : items) out.emplace_back(s);
    return PropertyListValue(std::move(out));
}

}  // namespace

QueryInfo::~QueryInfo() = default;

void QueryInfo::initFromInfo(const QueryInfo& other) {
    entityName_ = other.entityName_;
    attributeArray_ = other.attributeArray_;
    qualifierArray_ = other.qualifierArray_;
}

// The entity is replaced but the lists grow: attributes a, b joined by c become a, b, c under the
// other's entity.
void QueryInfo::addFromInfo(const QueryInfo& other) {
    entityName_ = other.entityName_;
    attributeArray_.insert(attributeArray_.end(), other.attributeArray_.begin(), other.attributeArray_.end());
    qualifierArray_.insert(qualifierArray_.end(), other.qualifierArray_.begin(), other.qualifierArray_.end());
}

void QueryInfo::empty() {
    entityName_.clear();
    attributeArray_.clear();
    qualifierArray_.clear();
}

void QueryInfo::setEntity(const std::string& entityName, const std::vector<std::string>& attributeDescriptions) {
    entityName_ = entityName;
    attributeArray_ = attributeDescriptions;
    // Old qualifier texts go with the old attributes; three new descriptions get three empty
    // texts.
    qualifierArray_.assign(attributeArray_.size(), std::string());
}

void QueryInfo::addAttribute(const std::string& description) {
    attributeArray_.push_back(description);
    // The empty text keeps both lists the same length, so that later indexes still pair up.
    qualifierArray_.emplace_back();
}

void QueryInfo::setQualifierAt(std::size_t index, const std::string& text) {
    // An index past the end is ignored; the list does not grow to meet it.
    if (index < qualifierArray_.size()) qualifierArray_[index] = text;
}

void QueryInfo::writeToDictionary(PropertyListValue::Dictionary& dict) const {
    dict["EntityKey"] = PropertyListValue(entityName_);
    dict["EntityAttributesKey"] = arrayOf(attributeArray_);
    dict["EntityQualifiersKey"] = arrayOf(qualifierArray_);
}

void QueryInfo::readFromDictionary(const PropertyListValue::Dictionary& dict) {
    std::string entity = stringOf(dict, "EntityKey");
    std::vector<std::string> attributes = stringsOf(dict, "EntityAttributesKey");
    std::vector<std::string> qualifiers = stringsOf(dict, "EntityQualifiersKey");
    // The members change only after all three reads have succeeded, so a wrong kind in the
    // dictionary leaves them as they were.
    entityName_ = std::move(entity);
    attributeArray_ = std::move(attributes);
    qualifierArray_ = std::move(qualifiers);
}

std::string QueryInfo::dataStream() const {
    PropertyListValue::Dictionary dict;
    writeToDictionary(dict);
    return printPropertyList(PropertyListValue(std::move(dict)));
}

void QueryInfo::loadFromDataStream(const std::string& text) {
    if (text.empty()) return;
    const PropertyListValue value = parsePropertyList(text);
    const PropertyListValue::Dictionary* dict = value.asDictionary();
    if (!dict) throw PropertyListError("the attribute list is not a dictionary", 0, 0);
    // The call is virtual: on a QueryDragInfo it reads the model path as well.
    readFromDictionary(*dict);
}

void QueryDragInfo::empty() {
    modelPath_.clear();
    // The qualified name calls the base version; a plain empty() would call this method again
    // without end.
    QueryInfo::empty();
}

void QueryDragInfo::writeToDictionary(PropertyListValue::Dictionary& dict) const {
    QueryInfo::writeToDictionary(dict);
    dict["ModelPath"] = PropertyListValue(modelPath_);
}

void QueryDragInfo::readFromDictionary(const PropertyListValue::Dictionary& dict) {
    QueryInfo::readFromDictionary(dict);
    // A dictionary without this key gives an empty path and raises nothing.
    modelPath_ = stringOf(dict, "ModelPath");
}

std::string QueryDragInfo::pasteboardData() const {
    std::string out = dataStream();
    // The zero counts in the string's size, and readQueryDragData insists on it as the last byte.
    out.push_back('\0');
    return out;
}

}  // namespace vorn
