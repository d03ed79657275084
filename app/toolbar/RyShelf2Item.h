#pragma once
// One slot of a tool shelf. A slot is empty, shows a preview (empty, with
// the picture of a drag passing over it), or is full: it holds a command
// (its command cell part), data, or both from one drop. Data is kept as
// the bytes of every MIME type the drop offered, in the drop's order, and
// offered again under the same types when the slot is dragged out; no byte
// of it is ever interpreted beyond choosing the slot's picture.
//
// A slot's archive, in the typed codec: the full flag ("c"); when full, the
// selection mark ("c"), the picture as PNG (data, empty for none), the
// label (string), the command type word ("i"), when the word is above 0 the
// command name (string) and, with the argument bit, the argument (string),
// then the count of stored types ("i") and for each its MIME type (string)
// and bytes (data).

#include "support/VornCommandCell.h"

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

class QMimeData;

namespace vorn {

class TypedArchiver;
class TypedUnarchiver;

inline constexpr int kShelfSlotWidth = 68;
inline constexpr int kShelfSlotHeight = 58;
inline constexpr int kShelfSpacing = 5;
inline constexpr int kShelfPictureHeight = 48;

class RyShelf2Item {
public:
    bool hasContents() const { return hasContents_; }
    bool isSelected() const { return isSelected_; }
    void setSelected(bool on) { isSelected_ = on; }
    const QImage& image() const { return image_; }
    void setImage(QImage image) {
        image_ = std::move(image);
        png_.clear();
    }
    const std::string& name() const { return name_; }
    // Labels of more than 13 characters keep their first 11 and "...".
    void setName(const std::string& name);

    // -1 while empty, else the command type word (0 for a data slot).
    long tag() const { return hasContents_ ? static_cast<long>(command_.tag()) : -1; }
    const VornCommandCell& command() const { return command_; }

    const std::vector<std::pair<QString, QByteArray>>& dataStore() const { return dataStore_; }
    bool hasRepForType(const QString& mime) const;
    const QByteArray* getRepForType(const QString& mime) const;

    // Takes a drop: every format of the data, in its order. A command cell
    // becomes the slot's command (a blank one empties the slot instead);
    // every other type is kept as its bytes. False when the drop emptied
    // the slot or offered nothing it keeps.
    bool takeDrop(const QMimeData& data);
    // The slot holds the command with its icon (a blank one empties it).
    void setCommand(VornCommandCell command);
    // The drag data of a full slot: the command alone when it holds one,
    // else every stored type with its bytes.
    std::unique_ptr<QMimeData> mimeData() const;

    // Performs the slot's click: a command slot sends its command.
    bool performClick(QObject* sender) const;

    void emptyCell();

    // Where the picture goes in a slot with that frame: scaled to 48 high
    // and then no wider than the slot when taller than 48, centred across,
    // centred down when lower.
    static QRect pictureRect(const QSize& picture, const QRect& slotFrame);
    // The picture a slot shows for a drop of that data: the command's image
    // or icon, the dropped image, a colour swatch, else a plain mark.
    static QImage pictureForData(const QMimeData& data);

    void encode(TypedArchiver& out) const;
    // Reads a slot as encode wrote it; raises ArchiveError on a bad record.
    // A picture that does not decode leaves the slot without one.
    void decode(TypedUnarchiver& in);

private:
    void restorePicture();

    bool hasContents_ = false;
    bool isSelected_ = false;
    QImage image_;
    // The picture as PNG, made at the first save and kept until the
    // picture changes, so saving does not encode every picture again.
    mutable QByteArray png_;
    std::string name_;
    VornCommandCell command_;
    std::vector<std::pair<QString, QByteArray>> dataStore_;
};

}  // namespace vorn
