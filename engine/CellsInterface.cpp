#include "engine/CellsInterface.h"

CellsInterface::~CellsInterface() = default;

Cells* CellsInterface::getCellsForKey(std::uint16_t) { return nullptr; }
std::uint16_t CellsInterface::sheetKey() const { return 0; }
const char* CellsInterface::sheetName() const { return ""; }
const char* CellsInterface::nameAtIndex(int) const { return nullptr; }
const char* CellsInterface::patternAtIndex(int) const { return nullptr; }
CellAddress CellsInterface::theCellAddress() const { return makeAddress(0, 0); }
void CellsInterface::sheetChanged() {}
void CellsInterface::prepareExecuteRpn() {}
void CellsInterface::finishedExecuteRpn() {}
void CellsInterface::beginRecalc() {}
