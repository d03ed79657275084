#pragma once
// The entity, attributes and per-attribute qualifier texts of a simple
// query, and their property-list text form, which a query keeps in its
// attributes field: a dictionary of "EntityKey" (the entity's name),
// "EntityAttributesKey" (each attribute's description, a property-list
// text of a dictionary with "name", "valueClassName" and, for a derived
// attribute, "definition") and "EntityQualifiersKey" (one text a
// attribute, empty for none). QueryDragInfo adds "ModelPath", the model
// file the entity comes from: the drag data of "VornQueryInfoPasteboardType".

#include "platform/foundation/PropertyListValue.h"

#include <string>
#include <vector>

namespace vorn {

class QueryInfo {
public:
    QueryInfo() = default;
    virtual ~QueryInfo();

    void initFromInfo(const QueryInfo& other);
    void addFromInfo(const QueryInfo& other);
    virtual void empty();
    void setEntity(const std::string& entityName, const std::vector<std::string>& attributeDescriptions);
    void addAttribute(const std::string& description);

    const std::string& entity() const { return entityName_; }
    const std::vector<std::string>& attributes() const { return attributeArray_; }
    const std::vector<std::string>& qualifiers() const { return qualifierArray_; }
    void setQualifierAt(std::size_t index, const std::string& text);

    virtual void writeToDictionary(PropertyListValue::Dictionary& dict) const;
    // Raises PropertyListError when a key holds a value of the wrong kind.
    virtual void readFromDictionary(const PropertyListValue::Dictionary& dict);
    std::string dataStream() const;
    // An empty text leaves the object as it was; raises PropertyListError for
    // a text that is no property list or no dictionary.
    void loadFromDataStream(const std::string& text);

protected:
    std::string entityName_;
    std::vector<std::string> attributeArray_;
    std::vector<std::string> qualifierArray_;
};

class QueryDragInfo : public QueryInfo {
public:
    void empty() override;
    void setModelPath(const std::string& path) { modelPath_ = path; }
    const std::string& modelPath() const { return modelPath_; }
    void writeToDictionary(PropertyListValue::Dictionary& dict) const override;
    void readFromDictionary(const PropertyListValue::Dictionary& dict) override;
    // The pasteboard bytes: the text form and one zero byte.
    std::string pasteboardData() const;

private:
    std::string modelPath_;
};

}  // namespace vorn
