#pragma once
// One value of the user defaults: a text, an int, a flag or a double. Each
// reads as any of the four, the way settings stored as text must: "12" reads
// as 12, "2.75" as 2 (truncated), "YES" or "true" as true, a number as its
// shortest text.

#include <string>
#include <variant>

namespace vorn {

class DefaultValue {
public:
    DefaultValue() : value_(std::string()) {}
    DefaultValue(std::string text) : value_(std::move(text)) {}
    DefaultValue(const char* text) : value_(std::string(text ? text : "")) {}
    DefaultValue(int number) : value_(number) {}
    DefaultValue(bool flag) : value_(flag) {}
    DefaultValue(double number) : value_(number) {}

    std::string toString() const;
    int toInt() const;
    bool toBool() const;
    double toDouble() const;

    const std::variant<std::string, int, bool, double>& stored() const { return value_; }
    friend bool operator==(const DefaultValue&, const DefaultValue&) = default;

private:
    std::variant<std::string, int, bool, double> value_;
};

}  // namespace vorn
