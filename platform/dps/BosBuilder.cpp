/*
 * Collects objects as a tree of nodes and lays them out as one binary object sequence. The value
 * calls append a node to the innermost open array, or to the top level in node 0, and beginArray
 * and endArray move that point through the stack open_. Nodes refer to their children by index,
 * because nodes_ may move its elements as it grows. bytes() flattens the tree into 8-byte objects
 * behind an 8-byte header, with offsets in place of the child links, and leaves the builder
 * unchanged.
 */
#include "platform/dps/BosBuilder.h"

#include <bit>
#include <deque>
#include <stdexcept>

namespace vorn {

namespace {

void put16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    out[at] = static_cast<std::uint8_t>(v);
    out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

} // namespace

BosBuilder::Node& BosBuilder::add(std::uint8_t type, std::uint16_t length, std::uint32_t value) {
    nodes_.push_back(Node{type, length, value, {}, {}});
    const std::size_t index = nodes_.size() - 1;
    nodes_[open_.back()].children.push_back(index);
    // The reference holds only until the next add, which may move nodes_; name and string use it
    // at once to set the text.
    return nodes_.back();
}

BosBuilder& BosBuilder::integer(std::int32_t value) {
    add(1, 0, static_cast<std::uint32_t>(value));
    return *this;
}

BosBuilder& BosBuilder::real(float value) {
    add(2, 0, std::bit_cast<std::uint32_t>(value));
    return *this;
}

BosBuilder& BosBuilder::boolean(bool value) {
    add(4, 0, value ? 1 : 0);
    return *this;
}

BosBuilder& BosBuilder::systemName(int index) {
    add(0x83, 0xFFFF, static_cast<std::uint32_t>(index));
    return *this;
}

BosBuilder& BosBuilder::name(std::string_view text, bool executable) {
    // 0xFFFF stays free because systemName puts it in the length field to mark an index instead of
    // a text. A string has no such mark, so its length may reach 0xFFFF.
    if (text.empty() || text.size() >= 0xFFFF) throw std::invalid_argument("name length");
    add(executable ? 0x83 : 0x03, static_cast<std::uint16_t>(text.size()), 0).text = std::string(text);
    return *this;
}

BosBuilder& BosBuilder::string(std::string_view text) {
    if (text.size() > 0xFFFF) throw std::invalid_argument("string length");
    add(5, static_cast<std::uint16_t>(text.size()), 0).text = std::string(text);
    return *this;
}

BosBuilder& BosBuilder::numbers(const float* values, std::size_t count) {
    beginArray();
    for (std::size_t i = 0; i < count; ++i) real(values[i]);
    return endArray();
}

BosBuilder& BosBuilder::beginArray(bool executable) {
    add(executable ? 0x89 : 0x09, 0, 0);
    open_.push_back(nodes_.size() - 1);
    return *this;
}

BosBuilder& BosBuilder::endArray() {
    // Entry 0 of open_ is the top level and must stay, so closing needs a second entry.
    if (open_.size() < 2) throw std::logic_error("endArray without beginArray");
    Node& array = nodes_[open_.back()];
    if (array.children.size() > 0xFFFF) throw std::invalid_argument("array length");
    array.length = static_cast<std::uint16_t>(array.children.size());
    open_.pop_back();
    return *this;
}

std::vector<std::uint8_t> BosBuilder::bytes() const {
    if (open_.size() != 1) throw std::logic_error("unclosed array");
    const auto& top = nodes_[0].children;
    if (top.size() > 0xFFFF) throw std::invalid_argument("too many objects");

    // Objects go breadth first: the top level, then each array's elements
    // together in the order the arrays were met. Strings and names follow.
    std::vector<std::size_t> order;
    std::vector<std::uint32_t> firstElement(nodes_.size(), 0);
    std::deque<std::size_t> lists{0};
    while (!lists.empty()) {
        const std::size_t list = lists.front();
        lists.pop_front();
        // Offsets count from the first object, not from the header.
        firstElement[list] = static_cast<std::uint32_t>(order.size() * 8);
        for (std::size_t child : nodes_[list].children) {
            order.push_back(child);
            // The mask drops the executable bit, so 0x89 and 0x09 both count as arrays.
            if ((nodes_[child].type & 0x7F) == 9) lists.push_back(child);
        }
    }
    std::size_t textBytes = 0;
    for (std::size_t n : order) textBytes += nodes_[n].text.size();
    // Text is padded to a multiple of four: two reals and the name "infill" give 8 + 24 + 8 = 40
    // bytes, and the name's offset is 24.
    const std::size_t total = 8 + order.size() * 8 + ((textBytes + 3) & ~std::size_t(3));

    std::vector<std::uint8_t> out(total, 0);
    out[0] = 129;
    out[1] = 0;
    put16(out, 2, static_cast<std::uint32_t>(top.size()));
    put32(out, 4, static_cast<std::uint32_t>(total));
    std::size_t textAt = order.size() * 8;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const Node& node = nodes_[order[i]];
        const std::size_t at = 8 + i * 8;
        out[at] = node.type;
        out[at + 1] = 0;
        put16(out, at + 2, node.length);
        std::uint32_t value = node.value;
        const std::uint8_t type = node.type & 0x7F;
        if (type == 9) {
            // An empty array has no first element to point at, so it gets offset 0.
            value = node.children.empty() ? 0 : firstElement[order[i]];
        } else if (type == 5 || (type == 3 && node.length != 0xFFFF)) {
            value = static_cast<std::uint32_t>(textAt);
            std::copy(node.text.begin(), node.text.end(), out.begin() + 8 + textAt);
            textAt += node.text.size();
        }
        put32(out, at + 4, value);
    }
    return out;
}

}  // namespace vorn
