#pragma once
// Running an extract on a cell store: the records of the data range that
// the criteria range selects (the database search of the formula language)
// replace the destination range's cells, one record a row, as wide as the
// narrower of the two ranges; the first matches fill the destination and the
// rest are dropped. Only type 1 copies; type 3 does not even resolve the
// destination. Ranges and sheets that cannot be found, and a destination
// that overlaps the data or the criteria on their sheet, are refused with the
// "Extract" / "bad extract" alert and change nothing. No match leaves the
// destination as it was. Rows past 32767 are handled like any other.

namespace vorn {

class Cells;
class VExtract;

// 1 when records were copied, else 0.
int doExtract(Cells& store, const VExtract* extract);

}  // namespace vorn
