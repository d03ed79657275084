/*
 * Holds a property-list value as a variant and gives typed access to it. The as... methods return
 * pointers into the value itself, so these last no longer than the value does.
 */
#include "platform/foundation/PropertyListValue.h"

#include <utility>

namespace vorn {

PropertyListValue::PropertyListValue() = default;
PropertyListValue::PropertyListValue(std::string text) : value_(std::move(text)) {}
PropertyListValue::PropertyListValue(const char* text) : value_(std::string(text)) {}
PropertyListValue::PropertyListValue(Array items) : value_(std::move(items)) {}
PropertyListValue::PropertyListValue(Dictionary entries) : value_(std::move(entries)) {}
PropertyListValue::PropertyListValue(ByteBuffer bytes) : value_(std::move(bytes)) {}

// Relies on Kind listing its members in the order of the variant's alternatives; reorder one and
// the other must follow.
PropertyListValue::Kind PropertyListValue::kind() const { return static_cast<Kind>(value_.index()); }

const std::string* PropertyListValue::asString() const { return std::get_if<std::string>(&value_); }
const PropertyListValue::Array* PropertyListValue::asArray() const { return std::get_if<Array>(&value_); }
const PropertyListValue::Dictionary* PropertyListValue::asDictionary() const {
    return std::get_if<Dictionary>(&value_);
}
const ByteBuffer* PropertyListValue::asData() const { return std::get_if<ByteBuffer>(&value_); }

const PropertyListValue* PropertyListValue::objectForKey(std::string_view key) const {
    const Dictionary* entries = asDictionary();
    if (!entries) return nullptr;
    // The map's std::less<> lets find() take the string_view without building a string.
    const auto found = entries->find(key);
    return found == entries->end() ? nullptr : &found->second;
}

// Compares the kind first, then the contents, through nested values as well.
bool PropertyListValue::operator==(const PropertyListValue& other) const { return value_ == other.value_; }

}  // namespace vorn
