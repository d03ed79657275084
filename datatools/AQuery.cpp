/*
 * Holds a query's destination in one of two forms and carries the whole query to and from its
 * binary record. setRange picks the form: a resolved reference fills ul, lr and sh, while other
 * text goes into range with both corners set to no cell. Both getRange overloads, one for display
 * and one for a run, look at ul alone to tell the forms apart, so the two corners must be set or
 * unset together. The editing operations shift or lengthen the stored corners, and the record
 * functions depend on one fixed field order.
 */
#include "datatools/AQuery.h"

#include "engine/AddressMoves.h"
#include "engine/Cells.h"
#include "engine/CellsInterface.h"
#include "engine/ReferenceText.h"
#include "engine/ReferenceTextUnicode.h"
#include "engine/Sheet.h"
#include "engine/SheetReference.h"
#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/TypedArchiver.h"
#include "platform/foundation/TypedUnarchiver.h"
#include "platform/foundation/Zone.h"

namespace vorn {

// Leaves theSheet alone, so a sheet set earlier survives; every other field gets its starting
// value, with no destination in either form.
void AQuery::init() {
    myZone = defaultZone();
    name.clear();
    range.clear();
    label.clear();
    modelPath.clear();
    attributes.clear();
    qualifier.clear();
    sql.clear();
    prompt = 0;
    sh = 0;
    ul = lr = CellAddress::none();
    includeColumns = errorDialog = errorInRange = ignoreComputed = runBeforeRecalc = 0;
    style = -1;
    autosize = 0;
    version = kRecordVersion;
    type = kSimpleQuery;
}

// Copies everything but theSheet and myZone, which stay those of this query. The other query must
// not be null.
void AQuery::init(const AQuery* other) {
    name = other->name;
    range = other->range;
    label = other->label;
    modelPath = other->modelPath;
    attributes = other->attributes;
    qualifier = other->qualifier;
    sql = other->sql;
    prompt = other->prompt;
    style = other->style;
    autosize = other->autosize;
    sh = other->sh;
    ul = other->ul;
    lr = other->lr;
    includeColumns = other->includeColumns;
    errorDialog = other->errorDialog;
    errorInRange = other->errorInRange;
    ignoreComputed = other->ignoreComputed;
    runBeforeRecalc = other->runBeforeRecalc;
    version = other->version;
    type = other->type;
}

// Swapping with a fresh string gives up the old buffer, which clear() would be free to keep. The
// numbers and corners are not reset.
void AQuery::free() {
    for (std::string* s : {&name, &range, &label, &modelPath, &attributes, &qualifier, &sql}) std::string().swap(*s);
}

void AQuery::setRange(const std::string& text) {
    CellAddress first, second;
    std::uint16_t key = 0;
    // The length is tested first, so an overlong text is never parsed and is taken as a label
    // name.
    if (text.size() <= kMaxAddressTextLength &&
        isValidAddress(text, first, second, key, theSheet) == kReferenceResolved) {
        // A one-cell reference has no second corner; B2 is stored as B2:B2, so lr is a cell
        // whenever ul is.
        if (second.isNone()) second = first;
        sortRange(first, second);
        ul = first;
        lr = second;
        sh = key;
        return;
    }
    // Dropping the corners is what makes the label form take effect, since an earlier reference
    // left in ul would hide the new name.
    ul = lr = CellAddress::none();
    range = text;
}

std::string AQuery::getRange() const {
    if (ul.isNone()) return range;
    const char* sheetName = nullptr;
    // With no sheet, no bridge or an unknown key the name is shown empty but the quotes stay, as
    // in ""!A1:B2.
    if (theSheet && theSheet->bridge) sheetName = theSheet->bridge->getNameForKey(sh);
    return "\"" + std::string(sheetName ? sheetName : "") + "\"!" + rangeToNSStr(ul, lr);
}

void AQuery::getRange(CellAddress& first, CellAddress& last, std::uint16_t& key, Cells* cells) const {
    first = last = CellAddress::none();
    if (!ul.isNone()) {
        first = ul;
        last = lr;
        key = sh;
        return;
    }
    // The label is looked up afresh for each run, so the query follows a label that has moved.
    // Without a store or its bridge the corners come back as no cell and key is not written.
    CellsInterface* bridge = cells ? cells->bridge() : nullptr;
    if (!bridge || !bridge->findLabel(range, first, last, key)) first = last = CellAddress::none();
}

void AQuery::offsetInRangeBy(CellAddress a, CellAddress b, std::uint16_t key, int dRow, int dCol) {
    if (key != sh) return;
    bool moved = false;
    // Each corner is tested on its own, so a block that covers only one of them stretches or
    // shrinks the range instead of moving it.
    for (CellAddress* corner : {&ul, &lr}) {
        if (cellInRange(*corner, a, b)) {
            *corner = offsetAllAddress(*corner, dRow, dCol);
            moved = true;
        }
    }
    // One corner can pass the other: in rows 2 to 5, moving only the lower corner up 4 rows puts
    // it on row 1, and sorting gives rows 1 to 2.
    if (moved) sortRange(ul, lr);
}

void AQuery::growRange(CellAddress a, CellAddress b, std::uint16_t key) {
    // Only rows and the sheet key are compared, not columns. For a destination in rows 2 to 5, a
    // must be in row 2 and b in row 5; it then covers rows 2 to 6.
    if (rowOfAddress(a) != rowOfAddress(ul) || rowOfAddress(b) != rowOfAddress(lr) || key != sh) return;
    lr = makeAddress(rowOfAddress(lr) + 1, colOfAddress(lr));
    sortRange(ul, lr);
}

ByteBuffer AQuery::writeQueryRecord() const {
    TypedArchiver out;
    out.encodeInt(kRecordVersion);
    // The row words are written here to keep the version-1 layout, although the whole corners
    // follow later. readQueryRecord takes the fields in exactly this order, so a change here needs
    // the same change there.
    for (std::int32_t v : {type, prompt, static_cast<std::int32_t>(ul.rowWord()), static_cast<std::int32_t>(lr.rowWord()),
                           includeColumns, errorDialog, errorInRange, ignoreComputed, runBeforeRecalc, style, autosize})
        out.encodeInt(v);
    for (const std::string* s : {&range, &label, &name, &modelPath, &attributes, &qualifier, &sql})
        out.encodeString(*s);
    out.encodeDoubleBits(ul.bits);
    out.encodeDoubleBits(lr.bits);
    out.encodeUShort(sh);
    return out.takeData();
}

void AQuery::readQueryRecord(const ByteBuffer& data) {
    TypedUnarchiver in(data);
    const std::int32_t recordVersion = in.decodeInt();
    // An unknown version returns before any field of this query is touched.
    if (recordVersion != 1 && recordVersion != 2) return;
    // Decoding goes into a separate query, so an error raised halfway leaves this one unchanged.
    AQuery read;
    read.init();
    read.type = in.decodeInt();
    read.prompt = in.decodeInt();
    const auto ulRow = static_cast<std::uint32_t>(in.decodeInt());
    const auto lrRow = static_cast<std::uint32_t>(in.decodeInt());
    for (std::int32_t* v : {&read.includeColumns, &read.errorDialog, &read.errorInRange, &read.ignoreComputed,
                            &read.runBeforeRecalc, &read.style, &read.autosize})
        *v = in.decodeInt();
    for (std::string* s : {&read.range, &read.label, &read.name, &read.modelPath, &read.attributes, &read.qualifier,
                           &read.sql})
        *s = in.decodeString();
    if (recordVersion == 1) {
        // Only the row words were kept; the high words stay those of no cell.
        read.ul = makeAddress(ulRow, CellAddress::none().colWord());
        read.lr = makeAddress(lrRow, CellAddress::none().colWord());
        read.sh = 0;
    } else {
        // The whole corners replace the row words read above, which serve only version 1.
        read.ul = CellAddress{in.decodeDoubleBits()};
        read.lr = CellAddress{in.decodeDoubleBits()};
        read.sh = in.decodeUShort();
        // Other methods test ul alone, so a record with just one corner would pass for a full
        // destination or a label.
        if (read.ul.isNone() != read.lr.isNone())
            throw ArchiveError("query record: one corner of the destination is missing");
    }
    if (!in.atEnd()) throw ArchiveError("query record: bytes after the last field");
    // The sheet and zone are not part of the record and would be overwritten by the move, so they
    // are kept aside and put back.
    const Sheet* keepSheet = theSheet;
    Zone* keepZone = myZone;
    *this = std::move(read);
    theSheet = keepSheet;
    myZone = keepZone ? keepZone : defaultZone();
}

}  // namespace vorn
