/*
 * Stores formats in a vector and, beside it, a hash map from each distinct format to the position
 * of its first equal entry. Additions go through append, which updates both. Code that changes
 * entries in place has to run reindex afterwards, or the map would go on answering with the old
 * formats.
 */
#include "engine/FormatTable.h"

#include <cstring>
#include <string_view>

namespace vorn {

// Hashes the raw bytes, so formats that compare equal must be equal byte for byte; padding in
// Format would break the look-up.
std::size_t FormatTable::Hash::operator()(const Format& format) const {
    char words[sizeof(Format)];
    std::memcpy(words, &format, sizeof words);
    return std::hash<std::string_view>{}(std::string_view(words, sizeof words));
}

void FormatTable::init() {
    free();
    Format first;
    first.init();
    append(first);
}

void FormatTable::free() {
    formats_.clear();
    formats_.shrink_to_fit();
    firstEqual_.clear();
    capacity_ = kGrowth;
}

// Unlike free, leaves capacity_ as it stands.
void FormatTable::removeAll() {
    formats_.clear();
    firstEqual_.clear();
}

void FormatTable::append(const Format& format) {
    // With 64 entries and capacity 64, the next append records 128.
    if (count() >= capacity_) capacity_ += kGrowth;
    formats_.push_back(format);
    firstEqual_.emplace(format, count() - 1);  // an earlier equal entry keeps its place
}

int FormatTable::addFormat(const Format& format) {
    if (const auto found = firstEqual_.find(format); found != firstEqual_.end()) return found->second;
    append(format);
    return count() - 1;
}

int FormatTable::addUniqueFormat(const Format& format) {
    append(format);
    return count() - 1;
}

void FormatTable::reindex() {
    firstEqual_.clear();
    for (std::size_t i = 0; i < formats_.size(); ++i) firstEqual_.emplace(formats_[i], static_cast<int>(i));
}

const Format& FormatTable::at(int index) const {
    if (isIndex(index)) return formats_[static_cast<std::size_t>(index)];
    if (!formats_.empty()) return formats_.front();
    return Format::initial();
}

}  // namespace vorn
