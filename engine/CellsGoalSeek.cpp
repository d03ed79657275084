// Goal seek: the sheet is a black box that takes a number in one cell and
// gives a number in a formula cell. A search widens its step until the goal
// is bracketed and then halves it until the target is close enough.

#include "engine/Cells.h"

#include <cmath>

namespace vorn {

namespace {

constexpr double kStepLimit = 1e200;
constexpr int kLastExpansion = 99;
constexpr int kBisections = 100;

const CellAddress kFirstCell = makeAddress(0, 0);
const CellAddress kLastCell = makeAddress(maxCoord, maxCoord);

class Search {
public:
    Search(Cells& cells, CellAddress changing, CellAddress target)
        : cells_(cells), changing_(plainAddress(changing)), target_(plainAddress(target)) {}

    void set(double x) {
        if (ACell* cell = cells_.newCell(changing_)) cell->setNumber(x);
    }
    // The changing cell's number, 0 when it holds none.
    double present() {
        const ACell* cell = cells_.findCell(changing_);
        return cell && cell->value().type == kValueNumber ? cell->value().number : 0.0;
    }
    // Works the target out again from the changing cell: every formula is
    // made stale, so what the target reads on the way is worked out afresh.
    // False when the target's value is not a number.
    bool recalc(double& y) {
        cells_.recalcRange(target_, target_, 1);
        const ACell* cell = cells_.findCell(target_);
        if (!cell || cell->value().type != kValueNumber) return false;
        y = cell->value().number;
        return true;
    }
    bool targetIsFormula() {
        const ACell* cell = cells_.findCell(target_);
        return cell && cell->hasFormula();
    }

private:
    Cells& cells_;
    CellAddress changing_;
    CellAddress target_;
};

}  // namespace

int Cells::solveInternal(CellAddress changing, CellAddress target, double goal, double tolerance) {
    Search s(*this, changing, target);
    auto close = [&](double y) { return std::fabs(y - goal) <= tolerance; };
    if (!s.targetIsFormula()) return 0;
    double y0 = 0.0;
    if (!s.recalc(y0)) return 0;
    if (close(y0)) return 1;

    double x = s.present();
    double step = 0.0;
    if (x != 0.0) {
        step = std::fabs(0.5 * x);
        s.set(x + step);
    } else {
        s.set(100.0);
        step = 100.0;
    }
    double y = 0.0;
    if (!s.recalc(y)) return 0;
    if (close(y)) return 1;

    const double d = y < y0 ? -1.0 : 1.0;
    step /= 2.0;
    int n = 0;
    int k = 0;
    const bool below = y < goal;
    if (!below) step = -step;
    while (n <= kLastExpansion && (below ? step < kStepLimit && y < goal : step > -kStepLimit && y > goal)) {
        s.set(s.present() + step * d);
        double t = 0.0;
        if (!s.recalc(t)) {
            if (k == 0) k = 1;
            ++n;
            s.set(s.present() - step * d);
            step /= std::pow(2.0, k);
            k = 0;
            continue;
        }
        y = t;
        if (close(y)) return 1;
        if (below ? y < goal : y > goal) {
            step *= 2.0;
            ++k;
            ++n;
        }
    }

    if (step > kStepLimit || step < -kStepLimit || n > kLastExpansion) return 0;
    for (int i = 0; i < kBisections; ++i) {
        if ((y > goal && step > 0.0) || (y < goal && step < 0.0)) step = -step;
        step /= 2.0;
        s.set(s.present() + step * d);
        if (!s.recalc(y)) return 0;
        if (close(y)) return 1;
    }
    return 0;
}

int Cells::solve(CellAddress changing, CellAddress target, double goal, int digits) {
    const double tolerance = std::pow(10.0, -digits);
    const CellAddress at = plainAddress(changing);
    // What the changing cell held, to give back when no value works.
    ACell saved;
    saved.init(at);
    const ACell* original = findCell(at);
    const bool existed = original != nullptr;
    if (existed) saved.copyFrom(original);

    Search s(*this, changing, target);
    int found = solveInternal(changing, target, goal, tolerance);
    for (const double start : {0.0, 1.0, -1.0}) {
        if (found) break;
        s.set(start);
        found = solveInternal(changing, target, goal, tolerance);
    }
    if (!found) {
        if (existed)
            addCellAtEnd(saved);
        else
            deleteCell(at);
        noteStructureChanged();
    }
    // The copy is no one's cell: freeing it must not touch the store's lists.
    saved.setStore(nullptr);
    saved.free();
    recalcRange(kFirstCell, kLastCell, 1);
    return found;
}

}  // namespace vorn
