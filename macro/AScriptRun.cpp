// Running a macro's statements: one evaluation cell for the whole run, its
// address carried from statement to statement.
#include "macro/AScript.h"

#include "engine/ACell.h"
#include "engine/CellsInterface.h"
#include "formula/FormulaErrorCode.h"
#include "formula/ProgramOffset.h"
#include "macro/AlertManager.h"
#include "macro/MacroTrace.h"
#include "macro/Script.h"

#include <cstdint>
#include <vector>

namespace vorn {

namespace {

constexpr int kMaxGosubDepth = 50;

// Restores the running registry and macro on every way out.
struct RunningGuard {
    Script* savedScript = currentScript;
    AScript* savedAScript = currentAScript;
    RunningGuard(Script* script, AScript* macro) {
        currentScript = script;
        currentAScript = macro;
    }
    ~RunningGuard() {
        currentScript = savedScript;
        currentAScript = savedAScript;
    }
};

// The one evaluation cell of a run; it never belongs to a sheet.
struct EvaluationCell {
    ACell cell;
    EvaluationCell() { cell.init(makeAddress(0, 0)); }
    ~EvaluationCell() { cell.free(); }
};

// Lines that do work are traced; begin, end and else only mark blocks.
bool isTraced(const ScriptRpn& s) {
    switch (s.kind) {
    case kStatementExpression: return s.hasProgram();
    case kStatementBegin:
    case kStatementEnd:
    case kStatementElse: return false;
    default: return true;
    }
}

// The statement's line of the text, without its line end.
std::string lineAt(const std::optional<std::string>& text, int offset) {
    if (!text || offset < 0 || static_cast<std::size_t>(offset) >= text->size()) return std::string();
    const std::size_t start = static_cast<std::size_t>(offset);
    const std::size_t end = text->find_first_of("\r\n", start);
    return text->substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace

void AScript::checkStoredAgainstText(Cells* cells) {
    // A file's statements are only trusted as far as the text yields them:
    // whatever differs is compiled again from the text, so a file cannot run
    // code that its text does not show.
    fromFile_ = false;
    AScript fresh;
    fresh.text_ = text_;
    int offset = 0;
    if (!fresh.compile(offset, cells)) {
        clearRpn();
        compiled_ = 0;
        return;
    }
    bool same = fresh.statements_.size() == statements_.size() && fresh.labels_.size() == labels_.size();
    for (std::size_t i = 0; same && i < statements_.size(); ++i) same = statements_[i].sameAs(fresh.statements_[i]);
    for (std::size_t i = 0; same && i < labels_.size(); ++i)
        same = labels_[i].statement == fresh.labels_[i].statement && labels_[i].name == fresh.labels_[i].name;
    if (!same) {
        statements_ = std::move(fresh.statements_);
        labels_ = std::move(fresh.labels_);
    }
}

RunOutcome AScript::run(int startStatement, ScriptError& error) {
    RunningGuard running(owner_, this);
    Cells* cells = getCells();
    if (compiled_ && fromFile_) checkStoredAgainstText(cells);
    if (!compiled_ && !compile(error.offset, cells)) {
        error.code = kErrSyntax;
        error.script = name_;
        return RunOutcome::Failed;
    }

    EvaluationCell evaluation;
    ACell& cell = evaluation.cell;
    auto fail = [&](int code, const ScriptRpn& s) {
        error.code = code;
        error.offset = s.textOffset;
        error.script = name_;
        return RunOutcome::Failed;
    };
    // Runs the statement's program; the value is left in the cell. The
    // statements are compiled as if they stood in A1, so a copy of the
    // program runs with its relative references moved to the evaluation
    // cell (which SETADDRESS( may have moved), the statement itself staying
    // as compiled.
    std::vector<std::uint8_t> program;
    auto evaluate = [&](const ScriptRpn& s) {
        cell.resultValue().free();
        program.assign(s.rpn.get(), s.rpn.get() + s.rpnLength);
        const int dRow = static_cast<int>(rowOfAddress(cell.address));
        const int dCol = static_cast<int>(colOfAddress(cell.address));
        if (dRow != 0 || dCol != 0)
            offsetBy(program.data(), program.size(), dRow, dCol, CellAddress::none(), CellAddress::none(), 0, 1);
        cell.input().setRpn(program.data(), s.rpnLength);
        cell.executeRpn(cells, 0);
    };
    auto errorOf = [&]() { return cell.value().type == kValueError ? cell.value().error : 0; };

    int i = startStatement;
    while (i >= 0 && i < statementCount()) {
        const ScriptRpn& s = statements_[static_cast<std::size_t>(i)];
        // Asked before every statement, so that no loop, whatever it is made
        // of, runs on against the user's wish.
        if (sheetInterface && sheetInterface->shouldStop()) return fail(kErrBreak, s);
        if (macroTracing() && isTraced(s)) {
            alertManager().setDebugString(lineAt(text_, s.textOffset).c_str(), cell.address, "");
            if (!alertManager().debugContinue()) return fail(kErrBreak, s);
        }
        const int next = s.jump != -1 ? s.jump : i + 1;
        switch (s.kind) {
        case kStatementExpression:
            if (s.hasProgram()) {
                evaluate(s);
                if (const int code = errorOf()) return fail(code, s);
            }
            i = next;
            break;
        case kStatementReturn:
            return RunOutcome::Done;
        case kStatementGoto:
        case kStatementGosub: {
            if (s.kind == kStatementGosub && gosubDepth > kMaxGosubDepth) return fail(kErrGeneral, s);
            if (!s.hasProgram()) return fail(kErrSyntax, s);
            evaluate(s);
            if (cell.value().type != kValueString) return fail(errorOf() ? errorOf() : kErrGeneral, s);
            const std::string target = cell.value().string ? cell.value().string : "";
            const int label = findLabel(target.c_str());
            if (s.kind == kStatementGoto) {
                if (label >= 0) {
                    i = label;
                    break;
                }
                error.offset = s.textOffset;
                owner_->requestTransfer(target);
                return RunOutcome::Transfer;
            }
            error.offset = s.textOffset;
            ++gosubDepth;
            const bool ok = label >= 0 ? owner_->runFrom(this, label, error) : owner_->run(target.c_str(), error);
            --gosubDepth;
            if (!ok) return RunOutcome::Failed;
            i = next;
            break;
        }
        case kStatementWhile:
        case kStatementIf: {
            if (!s.hasProgram()) return fail(kErrSyntax, s);
            evaluate(s);
            if (const int code = errorOf()) return fail(code, s);
            const bool holds =
                (cell.value().type == kValueNumber || cell.value().type == kValueDate) && cell.value().number != 0.0;
            i = holds ? i + 1 : s.jump;
            break;
        }
        default:
            i = next;
            break;
        }
    }
    return RunOutcome::Done;
}

}  // namespace vorn
