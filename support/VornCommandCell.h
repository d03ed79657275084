#pragma once
// A command in cell form: the way a command travels by drag and drop, the
// cell a command matrix drags out and the base of a tool-shelf slot. It
// holds a title, an image, the command type word (its tag), the command's
// name and, with the argument bit, a string argument. No target travels:
// a command without the variable-target bit goes to the first responder.
//
// The drag data (MIME type "application/x-vorn-VornCommandType", the command
// name beside it as plain text) is a typed record of the title, the type
// word, the name and, with the argument bit, the argument. A drop may come
// from any process, so reading checks the whole record.

#include "platform/foundation/ByteBuffer.h"
#include "workbook/CommandRecord.h"

#include <QImage>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class QMimeData;
class QObject;

namespace vorn {

inline constexpr const char* kVornCommandPboardType = "VornCommandType";
// The image a blank command is dragged with.
inline constexpr const char* kBlankIconName = "blankIcon.tiff";

// The MIME type the drag data travels as.
const char* commandMimeType();

class VornCommandCell {
public:
    VornCommandCell() = default;
    explicit VornCommandCell(std::string title) : title_(std::move(title)) {}

    // The command: the tag becomes the type word (bits outside the known
    // ones cleared); the argument is kept only with the argument bit, and
    // may be none then too (a run button with nothing chosen).
    void setType(std::uint32_t type, std::string action, std::optional<std::string> argument = std::nullopt);
    // The command that empties what it is dropped on.
    static VornCommandCell blankCommand();

    std::uint32_t tag() const { return tag_; }
    const std::string& sendAction() const { return action_; }
    const std::optional<std::string>& sendArg() const { return argument_; }
    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    const QImage& image() const { return image_; }
    void setImage(QImage image) { image_ = std::move(image); }
    bool isBlank() const { return (tag_ & kBlankCommandBit) != 0; }
    // Whether a click can send anything: a command of the command table.
    bool canSend() const;

    // Sends the command with sender as the sender of an argument-less one;
    // a command with an argument is sent with the argument in its place.
    // True when a receiver performed it; an inert command sends nothing.
    bool send(QObject* sender) const;

    ByteBuffer dragData() const;
    // None for data that is truncated, carries values of other types or
    // after the last, a type word of 0, or an argument that is not text.
    static std::optional<VornCommandCell> fromDragData(const ByteBuffer& data);
    std::unique_ptr<QMimeData> mimeData() const;
    static std::optional<VornCommandCell> fromMimeData(const QMimeData& data);

private:
    std::string title_;
    QImage image_;
    std::uint32_t tag_ = 0;
    std::string action_;
    std::optional<std::string> argument_;
};

}  // namespace vorn
