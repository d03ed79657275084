/*
 * Holds what one shelf slot keeps: a command, or the raw bytes of dropped data by type, with a
 * picture and a name. takeDrop and setCommand fill it, mimeData offers the contents again for a
 * drag out, and performClick runs the command. Pictures come from the command, from the data or,
 * as a last resort, from a drawn mark. encode and decode store the slot as a fixed sequence of
 * fields without names, so the two must change together.
 */
#include "app/toolbar/RyShelf2Item.h"

#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/TypedArchiver.h"
#include "platform/foundation/TypedUnarchiver.h"
#include "support/ResourceManager.h"
#include "workbook/CommandRecord.h"

#include <QBuffer>
#include <QColor>
#include <QImageReader>
#include <QMimeData>
#include <QPainter>

#include <algorithm>

namespace vorn {

namespace {

// Larger drops are kept and offered again but never decoded for a picture.
constexpr qsizetype kMaxDecodedBytes = 8 * 1024 * 1024;
// Synthetic formats Qt lists for in-process data; their bytes are not the data.
const QString kQtImageFormat = QStringLiteral("application/x-qt-image");

QByteArray toByteArray(const ByteBuffer& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

bool isImageMime(const QString& mime) {
    static const QList<QByteArray> types = QImageReader::supportedMimeTypes();
    return types.contains(mime.toLatin1());
}

QImage swatch(const QColor& colour) {
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    // A one-pixel pen draws the right and bottom edges at 31, the last pixels of a 32-pixel image.
    painter.drawRect(0, 0, 31, 31);
    return image;
}

// A page with lines: the picture of a slot holding data with no picture of
// its own (text, cells, files, anything else).
QImage dataMark() {
    QImage image(28, 34, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    painter.drawRect(0, 0, 27, 33);
    for (int y = 7; y < 30; y += 5) painter.drawLine(5, y, 22, y);
    return image;
}

}  // namespace

// Names up to 13 long stay whole; a longer one keeps 11 and gains three dots, 14 in all.
// Shortening that result again gives the same text, so a saved name survives decode unchanged.
void RyShelf2Item::setName(const std::string& name) {
    name_ = name.size() > 13 ? name.substr(0, 11) + "..." : name;
}

bool RyShelf2Item::hasRepForType(const QString& mime) const { return getRepForType(mime) != nullptr; }

// The pointer leads into dataStore_ and holds only until the store next changes.
const QByteArray* RyShelf2Item::getRepForType(const QString& mime) const {
    for (const auto& [type, bytes] : dataStore_)
        if (type == mime) return &bytes;
    return nullptr;
}

bool RyShelf2Item::takeDrop(const QMimeData& data) {
    const QString commandMime = QString::fromLatin1(commandMimeType());
    // A slot that is already full stays full even when the drop adds nothing.
    bool kept = hasContents_;
    for (const QString& format : data.formats()) {
        if (format == commandMime) {
            std::optional<VornCommandCell> cell = VornCommandCell::fromMimeData(data);
            if (!cell) continue;  // damaged command data carries nothing to run
            // A blank command clears the slot, along with anything taken from formats earlier in
            // the list.
            if (cell->isBlank()) {
                emptyCell();
                return false;
            }
            command_ = std::move(*cell);
            kept = true;
            continue;
        }
        if (format == kQtImageFormat) continue;
        // The first bytes stored for a type win; a later drop does not replace them.
        if (hasRepForType(format)) continue;
        dataStore_.emplace_back(format, data.data(format));
        kept = true;
    }
    hasContents_ = kept;
    if (kept) setImage(pictureForData(data));
    return kept;
}

void RyShelf2Item::setCommand(VornCommandCell command) {
    if (command.isBlank()) {
        emptyCell();
        return;
    }
    // The picture is read before the command is moved away. restorePicture has to come last, since
    // it looks up the icon by the tag of command_.
    setImage(command.image());
    command_ = std::move(command);
    hasContents_ = true;
    restorePicture();
}

std::unique_ptr<QMimeData> RyShelf2Item::mimeData() const {
    // A command is rebuilt from its title, tag, action and argument; only a slot without one
    // offers the stored bytes.
    if (command_.tag() > 0) {
        VornCommandCell cell(command_.title());
        cell.setType(command_.tag(), command_.sendAction(), command_.sendArg());
        return cell.mimeData();
    }
    auto data = std::make_unique<QMimeData>();
    for (const auto& [type, bytes] : dataStore_) data->setData(type, bytes);
    return data;
}

// False for an empty slot, for one holding data alone and for a command that could not be sent;
// send is not reached in the first two cases.
bool RyShelf2Item::performClick(QObject* sender) const {
    return hasContents_ && command_.tag() > 0 && command_.send(sender);
}

void RyShelf2Item::emptyCell() {
    hasContents_ = false;
    isSelected_ = false;
    setImage(QImage());
    name_.clear();
    command_ = VornCommandCell();
    dataStore_.clear();
}

// A picture at least as tall as the picture area starts at the slot's top, which leaves the strip
// below free for the name; a shorter one is centred in the whole slot. Across, a picture 32 wide
// starts (68 - 32) / 2 = 18 in.
QRect RyShelf2Item::pictureRect(const QSize& picture, const QRect& slotFrame) {
    int w = picture.width();
    int h = picture.height();
    if (h >= kShelfPictureHeight) {
        h = kShelfPictureHeight;
        if (w >= kShelfSlotWidth) w = kShelfSlotWidth;
    }
    const int x = slotFrame.x() + (kShelfSlotWidth - w) / 2;
    const int y = h < kShelfPictureHeight ? slotFrame.y() + (kShelfSlotHeight - h) / 2 : slotFrame.y();
    return QRect(x, y, w, h);
}

// Tries the most telling source first: the command's own picture, its icon, a decodable image, a
// colour, and then the page mark. The result is therefore never a null image for want of a known
// type.
QImage RyShelf2Item::pictureForData(const QMimeData& data) {
    if (const auto cell = VornCommandCell::fromMimeData(data); cell && !cell->isBlank()) {
        if (!cell->image().isNull()) return cell->image();
        if (const QImage* icon = ResourceManager::shared().getIcon(cell->tag())) return *icon;
    }
    for (const QString& format : data.formats()) {
        if (!isImageMime(format)) continue;
        const QByteArray bytes = data.data(format);
        if (bytes.size() > kMaxDecodedBytes) continue;
        QImage image = QImage::fromData(bytes);
        if (!image.isNull()) return image;
    }
    if (data.hasColor()) {
        const QColor colour = qvariant_cast<QColor>(data.colorData());
        if (colour.isValid()) return swatch(colour);
    }
    const QByteArray tbColour = data.data(QStringLiteral("application/x-vorn-TbColorType"));
    // The first three bytes are red, green and blue; the fourth is not used. The casts matter
    // where char is signed, as 200 would otherwise read as -56.
    if (tbColour.size() == 4)
        return swatch(QColor(quint8(tbColour[0]), quint8(tbColour[1]), quint8(tbColour[2])));
    return dataMark();
}

void RyShelf2Item::restorePicture() {
    // Fills in only a missing picture, so one that was stored or dropped is not replaced by the
    // icon.
    if (!image_.isNull() || command_.tag() == 0) return;
    if (const QImage* icon = ResourceManager::shared().getIcon(command_.tag())) setImage(*icon);
}

void RyShelf2Item::encode(TypedArchiver& out) const {
    out.encodeChar(hasContents_ ? 1 : 0);
    // An empty slot is this single 0, and decode stops at the same place.
    if (!hasContents_) return;
    out.encodeChar(isSelected_ ? 1 : 0);
    // The PNG is made once and kept in png_, so later saves reuse the same bytes.
    if (png_.isEmpty() && !image_.isNull()) {
        QBuffer buffer(&png_);
        buffer.open(QIODevice::WriteOnly);
        image_.save(&buffer, "PNG");
    }
    out.encodeData(reinterpret_cast<const std::uint8_t*>(png_.constData()), std::size_t(png_.size()));
    out.encodeString(name_);
    const std::uint32_t tag = command_.tag();
    out.encodeInt(static_cast<std::int32_t>(tag));
    if (tag > 0) {
        out.encodeString(command_.sendAction());
        // The argument's presence is told by the tag bit alone, so a missing one is written as an
        // empty string to keep the fields in step.
        if ((tag & kCommandArgumentBit) != 0) out.encodeString(command_.sendArg().value_or(std::string()));
    }
    out.encodeInt(static_cast<std::int32_t>(dataStore_.size()));
    for (const auto& [type, bytes] : dataStore_) {
        out.encodeString(type.toStdString());
        out.encodeData(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()));
    }
}

void RyShelf2Item::decode(TypedUnarchiver& in) {
    // Cleared first, and the new contents are built in a local slot, so a read that throws leaves
    // this one empty and not half filled.
    emptyCell();
    if (in.decodeChar() == 0) return;
    RyShelf2Item slot;
    slot.hasContents_ = true;
    // The mark of the slot selected when saved is not shown again.
    in.decodeChar();
    const ByteBuffer png = in.decodeData();
    if (!png.empty()) {
        slot.png_ = toByteArray(png);
        slot.image_ = QImage::fromData(slot.png_, "PNG");
        // Bytes that give no picture are dropped, or encode would write them out again;
        // restorePicture can then supply the command's icon.
        if (slot.image_.isNull()) slot.png_.clear();
    }
    slot.setName(in.decodeString());
    const std::uint32_t tag = cleanCommandType(static_cast<std::uint32_t>(in.decodeInt()));
    if (tag > 0) {
        std::string action = in.decodeString();
        std::optional<std::string> argument;
        if ((tag & kCommandArgumentBit) != 0) argument = in.decodeString();
        slot.command_.setType(tag, std::move(action), std::move(argument));
    }
    const std::int32_t count = in.decodeInt();
    if (count < 0) throw ArchiveError("a tool shelf slot stores a negative count of types");
    for (std::int32_t i = 0; i < count; ++i) {
        QString type = QString::fromStdString(in.decodeString());
        slot.dataStore_.emplace_back(std::move(type), toByteArray(in.decodeData()));
    }
    // Runs after the command is read, because the icon depends on its tag.
    slot.restorePicture();
    *this = std::move(slot);
}

}  // namespace vorn
