#pragma once
// Builds one binary object sequence (extended header, low-order byte first,
// IEEE reals) from objects given in order, with nested arrays. The fixed
// procedures of the drawing layer and the tests use it; the batching layer
// lays out its own sequences.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

class BosBuilder {
public:
    BosBuilder& integer(std::int32_t value);
    BosBuilder& real(float value);
    BosBuilder& boolean(bool value);
    // An operator of the system name table, executable.
    BosBuilder& systemName(int index);
    // A name given by its text.
    BosBuilder& name(std::string_view text, bool executable = true);
    BosBuilder& string(std::string_view text);
    BosBuilder& numbers(const float* values, std::size_t count);
    BosBuilder& beginArray(bool executable = false);
    BosBuilder& endArray();

    bool empty() const { return nodes_[0].children.empty(); }
    std::vector<std::uint8_t> bytes() const;

private:
    struct Node {
        std::uint8_t type = 0;
        std::uint16_t length = 0;
        std::uint32_t value = 0;
        std::string text;
        std::vector<std::size_t> children;
    };
    Node& add(std::uint8_t type, std::uint16_t length, std::uint32_t value);

    std::vector<Node> nodes_{Node{}}; // node 0 holds the top level
    std::vector<std::size_t> open_{0};
};

}  // namespace vorn
