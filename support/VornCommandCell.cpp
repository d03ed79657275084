/*
 * Carries a command between cells, drag data and the responders that perform it. Outgoing, the
 * cell's fields become a typed record, which is then wrapped in a QMimeData; incoming, the same
 * layers are peeled off in reverse and the result passes through setType. Writer and reader must
 * agree on the order of the values, because the record is read strictly in sequence. The image is
 * not part of the record, so a cell read back has none.
 */
#include "support/VornCommandCell.h"

#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/TypedArchiver.h"
#include "platform/foundation/TypedUnarchiver.h"
#include "platform/kit/ClipboardPasteboard.h"
#include "platform/kit/CommandTable.h"
#include "support/CommandRoutes.h"
#include "workbook/CommandRecord.h"

#include <QMimeData>

namespace vorn {

// The string is static because the returned pointer must outlive the call; it is built once, on
// first use.
const char* commandMimeType() {
    static const std::string mime = mimeOfPasteboardType(kVornCommandPboardType);
    return mime.c_str();
}

// The argument bit is tested on the cleaned word. Dropping the argument without that bit keeps
// send(), which looks only at argument_, in step with dragData(), which looks at the bit.
void VornCommandCell::setType(std::uint32_t type, std::string action, std::optional<std::string> argument) {
    tag_ = cleanCommandType(type);
    action_ = std::move(action);
    if ((tag_ & kCommandArgumentBit) != 0)
        argument_ = std::move(argument);
    else
        argument_.reset();
}

VornCommandCell VornCommandCell::blankCommand() {
    VornCommandCell cell;
    cell.tag_ = kBlankCommandBit;
    return cell;
}

bool VornCommandCell::canSend() const {
    return tag_ != 0 && !isBlank() && action_.size() <= kMaxCommandNameLength && isCommandName(action_);
}

bool VornCommandCell::send(QObject* sender) const {
    if (!canSend()) return false;
    // Declared at function level so that the argument object still exists while the receiver
    // handles the command.
    std::optional<CommandArgument> argument;
    if (argument_) argument.emplace(*argument_);
    QObject* from = argument ? &*argument : sender;
    return (tag_ & kVariableTargetBit) != 0 ? sendCommandToFrontWorkbook(action_, from)
                                            : sendCommandToFirstResponder(action_, from);
}

ByteBuffer VornCommandCell::dragData() const {
    TypedArchiver out;
    out.encodeString(title_);
    out.encodeUInt(tag_);
    out.encodeString(action_);
    // A missing argument is written as an empty string, since the reader expects a string whenever
    // the bit is set.
    if ((tag_ & kCommandArgumentBit) != 0) out.encodeString(argument_.value_or(std::string()));
    return out.takeData();
}

std::optional<VornCommandCell> VornCommandCell::fromDragData(const ByteBuffer& data) {
    try {
        TypedUnarchiver in(data);
        VornCommandCell cell(in.decodeString());
        const std::uint32_t type = cleanCommandType(in.decodeUInt());
        std::string action = in.decodeString();
        std::optional<std::string> argument;
        if ((type & kCommandArgumentBit) != 0) argument = decodeCommandText(in, "the argument");
        // The type is compared after cleaning, so a word made up only of unknown bits is refused
        // like a plain 0.
        if (!in.atEnd() || type == 0) return std::nullopt;
        cell.setType(type, std::move(action), std::move(argument));
        return cell;
    } catch (const ArchiveError&) {
        return std::nullopt;
    }
}

std::unique_ptr<QMimeData> VornCommandCell::mimeData() const {
    auto data = std::make_unique<QMimeData>();
    const ByteBuffer bytes = dragData();
    // QByteArray copies the bytes, so the local buffer may end with this function.
    data->setData(QString::fromLatin1(commandMimeType()),
                  QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
    data->setText(QString::fromStdString(action_));
    return data;
}

std::optional<VornCommandCell> VornCommandCell::fromMimeData(const QMimeData& data) {
    const QString mime = QString::fromLatin1(commandMimeType());
    if (!data.hasFormat(mime)) return std::nullopt;
    const QByteArray bytes = data.data(mime);
    return fromDragData(ByteBuffer(bytes.begin(), bytes.end()));
}

}  // namespace vorn
