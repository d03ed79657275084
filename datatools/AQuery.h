#pragma once
// One named database query of a workbook: its destination (two corners and
// a sheet key, or the name of a label looked up at every run), what it asks
// (type 1: a qualifier fetch of an entity of a model; type 2: one raw SQL
// statement through the model's adaptor) and its display options. An
// engine record: set up by init, torn down by free.
//
// The record (writeQueryRecord) is version 2: the version-1 fields, then
// both corners whole ("d") and the sheet key ("S"), so that an explicit
// destination keeps its columns and its sheet. A version-1 record is read
// as it was written: only the row word of each corner, no sheet.

#include "engine/CellAddress.h"
#include "platform/foundation/ByteBuffer.h"

#include <cstdint>
#include <string>

namespace vorn {

class Cells;
class Sheet;
class Zone;

struct AQuery {
    std::int32_t prompt = 0;
    std::string range;
    std::string label;
    std::uint16_t sh = 0;
    CellAddress ul = CellAddress::none();
    CellAddress lr = CellAddress::none();
    std::int32_t includeColumns = 0;
    std::int32_t errorDialog = 0;
    std::int32_t errorInRange = 0;
    std::int32_t ignoreComputed = 0;
    std::int32_t runBeforeRecalc = 0;
    std::int32_t style = -1;
    std::int32_t autosize = 0;
    Zone* myZone = nullptr;
    std::int32_t version = 2;
    std::string name;
    std::int32_t type = 1;
    std::string modelPath;
    std::string attributes;
    std::string qualifier;
    std::string sql;
    const Sheet* theSheet = nullptr;

    static constexpr std::int32_t kSimpleQuery = 1;
    static constexpr std::int32_t kRawSQLQuery = 2;
    static constexpr std::int32_t kRecordVersion = 2;

    void init();
    void init(const AQuery* other);
    void free();

    void setName(const std::string& text) { name = text; }
    void setLabel(const std::string& text) { label = text; }
    void setModelPath(const std::string& text) { modelPath = text; }
    void setAttributes(const std::string& text) { attributes = text; }
    void setQualifier(const std::string& text) { qualifier = text; }
    void setSQL(const std::string& text) { sql = text; }

    // A reference (on theSheet's workbook) sets the corners and key; any
    // other text becomes the label name the destination is looked up by.
    void setRange(const std::string& text);
    // The destination as shown: "\"Sheet\"!A1:B2", or the label name.
    std::string getRange() const;
    // The destination for a run: the corners and key, or the label's
    // (corners no cell when there is none).
    void getRange(CellAddress& first, CellAddress& last, std::uint16_t& key, Cells* cells) const;

    void offsetInRangeBy(CellAddress a, CellAddress b, std::uint16_t key, int dRow, int dCol);
    void growRange(CellAddress a, CellAddress b, std::uint16_t key);

    ByteBuffer writeQueryRecord() const;
    // Raises ArchiveError for a damaged record; a version other than 1 and
    // 2 leaves the query as init made it.
    void readQueryRecord(const ByteBuffer& data);
};

}  // namespace vorn
