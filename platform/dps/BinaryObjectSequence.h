#pragma once
// A read-only view of one binary object sequence (the PostScript binary token
// of type 128 to 131): checked once when it is made, so that every object,
// string and array element can then be read without further checks. The view
// does not own the bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

enum class BosType : std::uint8_t {
    Null = 0,
    Integer = 1,
    Real = 2,
    Name = 3,
    Boolean = 4,
    String = 5,
    Array = 9,
    Mark = 10,
};

// One decoded object. Text of strings and names points into the sequence.
struct BosValue {
    BosType type = BosType::Null;
    bool executable = false;
    std::int32_t integer = 0;
    float real = 0.0f;
    bool boolean = false;
    // A name with systemIndex >= 0 is a system name; otherwise text holds it.
    int systemIndex = -1;
    std::string_view text;
    // Arrays: where the elements start (from the first object) and how many.
    std::uint32_t arrayOffset = 0;
    std::uint32_t arrayCount = 0;

    bool isNumber() const { return type == BosType::Integer || type == BosType::Real; }
    double number() const { return type == BosType::Integer ? integer : static_cast<double>(real); }
};

class BinaryObjectSequence {
public:
    // The declared length of the token that starts at data (0 when the bytes
    // do not start a binary object sequence); needs 8 bytes, or 4 for the
    // short header. Used to find where one sequence of a stream ends.
    static std::size_t declaredLength(const std::uint8_t* data, std::size_t size, bool& complete);

    // Checks the whole sequence. On failure the result is not valid() and
    // error() says what was wrong.
    static BinaryObjectSequence parse(const std::uint8_t* data, std::size_t size);

    bool valid() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    std::size_t size() const { return count_; }
    BosValue object(std::size_t index) const;
    // The 8 bytes of a top-level object as they are, and their byte order,
    // for readers that take the common objects without decoding them whole.
    const std::uint8_t* rawObject(std::size_t index) const { return body_ + index * 8; }
    bool bigEndian() const { return bigEndian_; }
    BosValue element(const BosValue& array, std::size_t index) const;
    // The elements of an array of numbers; false when one is not a number.
    bool numbers(const BosValue& array, std::vector<double>& out) const;

    // Limits that keep a hostile sequence from costing much to check.
    static constexpr int maxDepth = 8;
    static constexpr std::size_t maxVisited = 1 << 20;

private:
    BosValue decode(std::size_t offsetInBody) const;
    bool check(std::size_t offsetInBody, int depth, std::size_t& visited);

    const std::uint8_t* body_ = nullptr; // the first top-level object
    std::size_t bodySize_ = 0;
    std::size_t count_ = 0;
    bool bigEndian_ = false;
    std::string error_ = "empty sequence";
};

}  // namespace vorn
