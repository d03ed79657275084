// A formula whose evaluation runs out of memory fails alone: its cell holds
// error 11 and the program goes on. Memory running out is played by this
// program's own operator new, which refuses large blocks while armed.

#include "engine/ACell.h"
#include "engine/Cells.h"
#include "engine/ReferenceText.h"
#include "formula/FormulaErrorCode.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

namespace vorn {

// While not 0, a request for this many bytes or more fails.
std::size_t refuseFrom = 0;

void* allocate(std::size_t size) {
    if (refuseFrom != 0 && size >= refuseFrom) throw std::bad_alloc();
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

}  // namespace vorn

// The replaceable allocation functions live in the global namespace.
void* operator new(std::size_t size) { return vorn::allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return vorn::allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace vorn {

namespace {

CellAddress at(const char* text) {
    CellAddress a;
    EXPECT_GT(isCellNum(text, a, 0), 0) << text;
    return a;
}

TEST(AllocationFailure, TheFormulaGetsAnErrorAndTheSheetGoesOn) {
    Cells cells;
    cells.init();
    cells.setCellString(at("A1"), "=REPT(\"abcdefghij\",100)", 0, nullptr, nullptr, 0);
    refuseFrom = 100000;
    // REPT( asks for 300,000 bytes at once.
    cells.setCellString(at("B1"), "=REPT(A1,300)", 0, nullptr, nullptr, 0);
    refuseFrom = 0;
    const ACell* b1 = cells.findCell(at("B1"));
    ASSERT_NE(b1, nullptr);
    EXPECT_EQ(b1->value().type, kValueError);
    EXPECT_EQ(b1->valueError(), kErrGeneral);
    // With memory back, the same stack serves the next formula.
    cells.setCellString(at("C1"), "=LEN(REPT(A1,300))", 0, nullptr, nullptr, 0);
    EXPECT_EQ(cells.getCellNumber(at("C1")), 300000);
    cells.free();
}

}  // namespace

}  // namespace vorn
