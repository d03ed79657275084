/*
 * Holds typed byte buffers on boards looked up by name. A writer first declares the types, which
 * empties the board, and then supplies data for them; a reader gets nothing for a type not yet
 * supplied. Named boards are created on first use and kept in one process-wide map, and the
 * general board is one of them unless another has been installed.
 */
#include "platform/foundation/Pasteboard.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace vorn {

namespace {

std::map<std::string, std::unique_ptr<Pasteboard>>& namedBoards() {
    static std::map<std::string, std::unique_ptr<Pasteboard>> boards;
    return boards;
}

Pasteboard*& installedGeneral() {
    static Pasteboard* board = nullptr;
    return board;
}

}  // namespace

Pasteboard::Pasteboard(std::string name) : name_(std::move(name)) {}

Pasteboard::~Pasteboard() = default;

void Pasteboard::declareTypes(const std::vector<std::string>& types) {
    types_ = types;
    data_.clear();
}

std::vector<std::string> Pasteboard::types() const { return types_; }

bool Pasteboard::declares(const std::string& type) const {
    return std::find(types_.begin(), types_.end(), type) != types_.end();
}

bool Pasteboard::setData(const ByteBuffer& data, const std::string& type) {
    // Data is refused for a type outside the latest declareTypes, so data_ holds declared types
    // only.
    if (!declares(type)) return false;
    data_[type] = data;
    return true;
}

std::optional<ByteBuffer> Pasteboard::dataForType(const std::string& type) const {
    const auto found = data_.find(type);
    if (found == data_.end()) return std::nullopt;
    return found->second;
}

bool Pasteboard::setString(const std::string& text, const std::string& type) {
    return setData(ByteBuffer(text.begin(), text.end()), type);
}

std::optional<std::string> Pasteboard::stringForType(const std::string& type) const {
    const std::optional<ByteBuffer> data = dataForType(type);
    if (!data) return std::nullopt;
    return std::string(data->begin(), data->end());
}

void Pasteboard::releaseGlobally() {
    types_.clear();
    data_.clear();
}

Pasteboard& Pasteboard::named(const std::string& name) {
    auto& boards = namedBoards();
    // A new name gets an empty slot, filled on the next line. The board itself does not move, so
    // references handed out stay valid as others are added.
    auto& slot = boards[name];
    if (!slot) slot = std::make_unique<Pasteboard>(name);
    return *slot;
}

Pasteboard& Pasteboard::general() {
    if (Pasteboard* board = installedGeneral()) return *board;
    return named(kGeneralPboardName);
}

// The board is borrowed, so it must outlive its installation; null goes back to the named general
// board.
void Pasteboard::setGeneral(Pasteboard* board) { installedGeneral() = board; }

}  // namespace vorn
