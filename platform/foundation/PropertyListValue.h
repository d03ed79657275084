#pragma once
// One value of a property list: a string, an array of values, a dictionary
// of values by string key, or a data object. Dictionaries keep their keys
// sorted and hold each key once.

#include "platform/foundation/ByteBuffer.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vorn {

class PropertyListValue {
public:
    using Array = std::vector<PropertyListValue>;
    using Dictionary = std::map<std::string, PropertyListValue, std::less<>>;
    enum class Kind { String, Array, Dictionary, Data };

    // The empty string.
    PropertyListValue();
    PropertyListValue(std::string text);
    PropertyListValue(const char* text);
    PropertyListValue(Array items);
    PropertyListValue(Dictionary entries);
    PropertyListValue(ByteBuffer bytes);

    Kind kind() const;
    bool isString() const { return kind() == Kind::String; }
    bool isArray() const { return kind() == Kind::Array; }
    bool isDictionary() const { return kind() == Kind::Dictionary; }
    bool isData() const { return kind() == Kind::Data; }

    // The value held, or null when the value is of another kind.
    const std::string* asString() const;
    const Array* asArray() const;
    const Dictionary* asDictionary() const;
    const ByteBuffer* asData() const;

    // The entry under key, or null when this is no dictionary or has no such key.
    const PropertyListValue* objectForKey(std::string_view key) const;

    bool operator==(const PropertyListValue& other) const;

private:
    std::variant<std::string, Array, Dictionary, ByteBuffer> value_;
};

}  // namespace vorn
