/*
 * Turns a binary object sequence into calls on a PaintEngine, one top-level object at a time. For
 * little-endian sequences the main loop first tries raw-byte shortcuts: fused runs starting at a
 * gsave or a number, then numbers or a rectangle array directly before their operator. Whatever
 * these do not take goes through the operand stack and the general dispatcher. Operands too big
 * for a number are kept beside the stack and found by index, so the stack and those stores have to
 * be emptied and renumbered together. Errors travel as PostScriptError up to the main loop, which
 * words the message, names the operator and clears the stack.
 */
#include "platform/dps/OperatorInterpreter.h"

#include "platform/dps/PostScriptError.h"
#include "platform/dps/SequenceBytes.h"
#include "platform/dps/SystemNames.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string_view>
#include <unordered_map>

namespace vorn {

namespace {

// opUnknown has to stay first, with value 0: the index table is zero-filled, and a slot nobody
// sets must read as unknown.
enum Op {
    opUnknown,
    opArc, opArcn, opArct, opClip, opClosepath, opCurrentmatrix, opCurveto, opRcurveto, opFill, opGet,
    opGrestore, opGsave, opInitviewclip, opInitclip, opLineto, opMatrix, opMoveto, opNewpath, opRectclip,
    opRectfill, opRectstroke, opRectviewclip, opRlineto, opRmoveto, opRotate, opScale, opSelectfont,
    opSetlinecap, opSetlinejoin, opSetlinewidth, opSetmiterlimit, opSetmatrix, opSetrgbcolor, opSetgray,
    opShow, opStroke, opTranslate, opXyshow, opVornPatterns, opSetpattern, opInstroke, opInfill, opPop,
    opSetbbox,
};

// The keys are views of string literals, so they stay valid as long as the table, which is built
// on the first call. A name absent here ends as an "undefined" error when it is executed.
const std::unordered_map<std::string_view, Op>& opsByName() {
    static const std::unordered_map<std::string_view, Op> table{
        {"arc", opArc}, {"arcn", opArcn}, {"arct", opArct}, {"clip", opClip}, {"closepath", opClosepath},
        {"currentmatrix", opCurrentmatrix}, {"curveto", opCurveto}, {"rcurveto", opRcurveto}, {"fill", opFill},
        {"get", opGet}, {"grestore", opGrestore}, {"gsave", opGsave}, {"initviewclip", opInitviewclip},
        {"initclip", opInitclip}, {"lineto", opLineto}, {"matrix", opMatrix}, {"moveto", opMoveto},
        {"newpath", opNewpath}, {"rectclip", opRectclip}, {"rectfill", opRectfill}, {"rectstroke", opRectstroke},
        {"rectviewclip", opRectviewclip}, {"rlineto", opRlineto}, {"rmoveto", opRmoveto}, {"rotate", opRotate},
        {"scale", opScale}, {"selectfont", opSelectfont}, {"setlinecap", opSetlinecap},
        {"setlinejoin", opSetlinejoin}, {"setlinewidth", opSetlinewidth}, {"setmiterlimit", opSetmiterlimit},
        {"setmatrix", opSetmatrix}, {"setrgbcolor", opSetrgbcolor}, {"setgray", opSetgray}, {"show", opShow},
        {"stroke", opStroke}, {"translate", opTranslate}, {"xyshow", opXyshow}, {"VornPatterns", opVornPatterns},
        {"setpattern", opSetpattern}, {"instroke", opInstroke}, {"infill", opInfill}, {"pop", opPop},
        {"setbbox", opSetbbox},
    };
    return table;
}

// Operators sent by index are looked up once per index, not once per use:
// the name lookup showed up as a good share of drawing a long stream.
constexpr int systemIndexLimit = 256;

// Joins the system name table to opsByName once, on first use. A slot whose index has no name, or
// a name that is no known operator, keeps the zero value opUnknown.
const std::array<Op, systemIndexLimit>& opsBySystemIndex() {
    static const std::array<Op, systemIndexLimit> byIndex = [] {
        std::array<Op, systemIndexLimit> ops{};
        const auto& table = opsByName();
        for (int i = 0; i < systemIndexLimit; ++i) {
            const std::string_view name = systemNameText(i);
            if (name.empty()) continue;
            auto it = table.find(name);
            if (it != table.end()) ops[static_cast<std::size_t>(i)] = it->second;
        }
        return ops;
    }();
    return byIndex;
}

// The checked way into the table for an index from a decoded name; one outside 0 to 255 gives
// opUnknown instead of reading past the array.
Op opForSystemIndex(int index) {
    if (index < 0 || index >= systemIndexLimit) return opUnknown;
    return opsBySystemIndex()[static_cast<std::size_t>(index)];
}

using Kind = OperatorInterpreter::Operand::Kind;

// How many numbers an operator takes when it takes nothing but numbers
// (0 for the others): these run the same whether their operands come off
// the stack or straight from the sequence.
int numericArity(int op) {
    // The largest result, 6, sets the size of the number buffers in run and dispatch, so an
    // operator with more numbers needs those enlarged too. An operator listed here must also have
    // a case in withNumbers, or its numbers are consumed and nothing happens.
    switch (op) {
    case opSetlinewidth:
    case opSetmiterlimit:
    case opSetgray:
    case opRotate: return 1;
    case opMoveto:
    case opLineto:
    case opRmoveto:
    case opRlineto:
    case opTranslate:
    case opScale: return 2;
    case opSetrgbcolor: return 3;
    case opArc:
    case opArcn:
    case opArct: return 5;
    case opCurveto:
    case opRcurveto: return 6;
    default: return 0;
    }
}

// Runs an operator of numericArity(op) numbers, v the deepest first.
void withNumbers(PaintEngine& e, int op, const double* v) {
    // v must hold at least numericArity(op) values. For "10 20 moveto" v[0] is 10 and v[1] is 20,
    // the order in which they were sent.
    switch (op) {
    case opSetlinewidth: e.setLineWidth(v[0]); break;
    case opSetmiterlimit: e.setMiterLimit(v[0]); break;
    case opSetgray: e.setGray(v[0]); break;
    case opRotate: e.rotate(v[0]); break;
    case opMoveto: e.moveTo(v[0], v[1]); break;
    case opLineto: e.lineTo(v[0], v[1]); break;
    case opRmoveto: e.rMoveTo(v[0], v[1]); break;
    case opRlineto: e.rLineTo(v[0], v[1]); break;
    case opTranslate: e.translate(v[0], v[1]); break;
    case opScale: e.scale(v[0], v[1]); break;
    case opSetrgbcolor: e.setRgbColor(v[0], v[1], v[2]); break;
    case opArc:
    // Both directions share one engine call; the last argument is true for arcn only.
    case opArcn: e.arc(v[0], v[1], v[2], v[3], v[4], op == opArcn); break;
    case opArct: e.arcTo(v[0], v[1], v[2], v[3], v[4]); break;
    case opCurveto: e.curveTo(v[0], v[1], v[2], v[3], v[4], v[5]); break;
    case opRcurveto: e.rCurveTo(v[0], v[1], v[2], v[3], v[4], v[5]); break;
    default: break;
    }
}

// The operator an executable system name at p (little-endian) names, and
// its index; opUnknown with index -1 for any other object.
Op systemOperatorAt(const std::uint8_t* p, const std::array<Op, systemIndexLimit>& ops, int& index) {
    // An index of 256 or more comes back as it is but with opUnknown, so the caller can still tell
    // an unknown operator from an object that is no operator at all.
    index = systemIndexAt(p);
    return index >= 0 && index < systemIndexLimit ? ops[static_cast<std::size_t>(index)] : opUnknown;
}

// These are kept out of numericArity because their operand may be four loose numbers or one array,
// which a fixed count cannot express.
bool isRectangleOp(int op) { return op == opRectfill || op == opRectstroke || op == opRectclip || op == opRectviewclip; }

// r holds four doubles per rectangle, count rectangles in a row. The last branch takes whatever is
// left, so callers must pass only operators that isRectangleOp accepts.
void rectangleOp(PaintEngine& e, int op, const double* r, std::size_t count) {
    if (op == opRectclip) e.rectClip(r, count);
    else if (op == opRectfill) e.rectFill(r, count);
    else if (op == opRectstroke) e.rectStroke(r, count);
    else e.rectViewClip(r, count);
}

// The six numbers are in PostScript matrix order, a b c d tx ty, which is also the argument order
// of this constructor; fromTransform writes them back in the same order.
QTransform toTransform(const std::array<double, 6>& m) { return QTransform(m[0], m[1], m[2], m[3], m[4], m[5]); }

std::array<double, 6> fromTransform(const QTransform& t) {
    return {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()};
}

// Pops the top count numbers, the deepest first. Each is taken in turn, the
// top first, so a missing or wrong operand fails as it would one by one;
// when all are there and numbers they go in one step.
void popNumbers(std::vector<OperatorInterpreter::Operand>& stack, double* out, std::size_t count) {
    const std::size_t size = stack.size();
    if (size >= count) {
        // Points at the deepest of the wanted operands: with 5 on the stack and 2 wanted, at
        // element 3.
        const OperatorInterpreter::Operand* top = stack.data() + (size - count);
        bool numbers = true;
        for (std::size_t i = 0; i < count; ++i) {
            // The check does not stop at the first wrong kind; out may then hold meaningless
            // values, but the loop below starts over and the stack is still untouched.
            numbers &= top[i].kind == Kind::Integer || top[i].kind == Kind::Real;
            out[i] = top[i].number;
        }
        if (numbers) {
            stack.resize(size - count);
            return;
        }
    }
    // Reached only when an operand is missing or is no number, so it ends in a throw. With a
    // string below a 5 and two numbers wanted, the 5 is popped, then the string is popped and
    // gives typecheck; with the 5 alone, the second turn gives stackunderflow.
    for (std::size_t i = count; i-- > 0;) {
        if (stack.empty()) throw PostScriptError("stackunderflow");
        const OperatorInterpreter::Operand& o = stack.back();
        const bool number = o.kind == Kind::Integer || o.kind == Kind::Real;
        // o refers to the top element, so its number and kind are read before pop_back ends its
        // life.
        out[i] = o.number;
        stack.pop_back();
        if (!number) throw PostScriptError("typecheck");
    }
}

} // namespace

// Tries the rows in table order and stops at the first match, so the order of the rows decides
// which of two fitting shortcuts runs. The run record and the number buffer are members, reused
// from one attempt to the next.
bool OperatorInterpreter::runFused(FusedStart start, std::size_t& i, int& whereIndex) {
    FusedRun& run = fusedRun_;
    run.numbers = &rectangles_;
    // Reset to the all-ones value before matching, so that an object index from an earlier run is
    // not taken for one of this run.
    run.colourOf = ~std::size_t(0);
    for (const FusedOperator& row : start == FusedStart::Gsave ? gsaveRows_ : numberRows_) {
        if (!row.match(*sequence_, i, engine_, run)) continue;
        try {
            row.call(engine_, run);
        } catch (const PostScriptError& e) {
            // One engine call stands for several operators, so the step carried by the error is
            // turned back into the object that failed, and whereIndex names that operator rather
            // than the first of the run.
            whereIndex = systemIndexAt(sequence_->rawObject(row.failedObject(run, e.step())));
            throw;
        }
        // The position of the row in the whole table is found by pointer difference. This needs
        // the gsave and number rows to be parts of the array fusedOperators() returns, not copies.
        ++fusedRuns_[static_cast<std::size_t>(&row - fusedOperators().data())];
        // Left on the last object consumed, not after it, because the loop in run adds one itself.
        i = run.last;
        return true;
    }
    return false;
}

// The sequence is borrowed for this call only: sequence_ is set for the helpers that read array
// elements and reset at the end. Only PostScriptError is turned into a false return; any other
// exception passes through to the caller.
bool OperatorInterpreter::run(const BinaryObjectSequence& sequence, bool settle) {
    sequence_ = &sequence;
    lastError_.clear();
    // The operator running, named only when it fails.
    int whereIndex = -1;
    // A view of the text of a name in the sequence; it is copied into lastError_ before the call
    // returns.
    std::string_view whereText;
    try {
        // The raw readers below expect little-endian bytes. A big-endian sequence skips them all
        // and has every object decoded by sequence.object further down.
        const bool little = !sequence.bigEndian();
        const std::array<Op, systemIndexLimit>& ops = opsBySystemIndex();
        for (std::size_t i = 0; i < sequence.size(); ++i) {
            if (little) {
                // Numbers and operators by index, nearly all of a drawing
                // stream, straight from their bytes.
                const std::uint8_t* p = sequence.rawObject(i);
                int index = -1;
                const Op op = systemOperatorAt(p, ops, index);
                if (index >= 0) {
                    whereIndex = index;
                    whereText = {};
                    // A non-negative index means the object is an executable system name, so an
                    // unknown operator is an error here and not something to try as another kind
                    // of object.
                    if (op == opUnknown) throw PostScriptError("undefined");
                    // When no row matches, i is unchanged and the gsave runs by itself through
                    // dispatch.
                    if (op == opGsave && runFused(FusedStart::Gsave, i, whereIndex)) continue;
                    dispatch(op);
                    continue;
                }
                if (isNumberObject(p)) {
                    if (runFused(FusedStart::Number, i, whereIndex)) continue;
                    // The numbers straight before an operator that takes
                    // just them go to it without the operand stack; those
                    // it does not take go on the stack as ever.
                    double v[6];
                    std::size_t n = 0, j = i;
                    // Six is the most any operator here takes. In a longer row of numbers the
                    // first six meet another number instead of an operator, so they go on the
                    // stack and the next turn continues with the seventh.
                    while (n < 6 && j < sequence.size() && isNumberObject(sequence.rawObject(j))) {
                        v[n++] = numberOf(sequence.rawObject(j++));
                    }
                    std::size_t taken = 0;
                    int takerIndex = -1;
                    const Op taker =
                        j < sequence.size() ? systemOperatorAt(sequence.rawObject(j), ops, takerIndex) : opUnknown;
                    const auto arity = static_cast<std::size_t>(isRectangleOp(taker) ? 4 : numericArity(taker));
                    // With too few numbers directly before the operator nothing is taken: they are
                    // pushed, and the operator, met on the next turn, pops them together with what
                    // was already on the stack.
                    if (arity > 0 && n >= arity) taken = arity;
                    // Pushes the leading numbers that the operator leaves. In "5 10 20 lineto" n
                    // is 3 and taken is 2, so 5 goes on the stack and lineto gets v + 1, that is
                    // 10 and 20.
                    for (std::size_t k = 0; k + taken < n; ++k) {
                        if (stack_.size() >= maxStack) throw PostScriptError("stackoverflow");
                        Operand o;
                        // The first byte of an object is its type, and 2 marks a real. The
                        // difference must be kept, since popInteger and get refuse reals.
                        o.kind = sequence.rawObject(i + k)[0] == 2 ? Kind::Real : Kind::Integer;
                        o.number = v[k];
                        stack_.push_back(o);
                    }
                    if (taken == 0) {
                        // Steps back to the last number, so that the loop's increment lands on the
                        // object at j, which has not been run yet.
                        i = j - 1;
                        continue;
                    }
                    whereIndex = takerIndex;
                    whereText = {};
                    if (isRectangleOp(taker)) {
                        rectangleOp(engine_, taker, v + (n - taken), 1);
                    } else {
                        withNumbers(engine_, taker, v + (n - taken));
                    }
                    // Here the operator at j has run, so i stops on it and the increment moves
                    // past it.
                    i = j;
                    continue;
                }
                if (p[0] == 9 && i + 1 < sequence.size()) {
                    // An array of rectangles straight before its operator.
                    int takerIndex = -1;
                    const Op taker = systemOperatorAt(sequence.rawObject(i + 1), ops, takerIndex);
                    // When the array does not read as rectangles, control falls through to the
                    // general path: the array is pushed, and the operator then raises the fitting
                    // error from rectangles().
                    if (isRectangleOp(taker) && rectangleArrayAt(sequence, i, rectangles_)) {
                        whereIndex = takerIndex;
                        whereText = {};
                        rectangleOp(engine_, taker, rectangles_.data(), rectangles_.size() / 4);
                        // Skips the array; the loop's own increment skips the operator.
                        ++i;
                        continue;
                    }
                }
            }
            // The general path, for big-endian sequences and for objects the shortcuts left:
            // literal strings, arrays and names, booleans, marks, and operators named by text.
            const BosValue v = sequence.object(i);
            if (v.type == BosType::Name && v.executable) {
                whereIndex = v.systemIndex;
                whereText = v.text;
                execute(v);
                continue;
            }
            if (v.type == BosType::String && v.executable) throw PostScriptError("unsupported executable string");
            pushObject(v);
        }
    } catch (const PostScriptError& e) {
        lastError_ = std::string(e.what());
        // An operator sent by index is named from the system table; one sent by text has a
        // negative index and is named by its own text.
        const std::string_view where = whereIndex >= 0 ? systemNameText(whereIndex) : whereText;
        if (!where.empty()) lastError_ += " in " + std::string(where);
        stack_.clear();
    }
    // Strings, arrays and names point into this sequence's bytes, which go
    // away now; a stack holding any is not carried over.
    for (const Operand& o : stack_) {
        // One such operand drops the whole stack, the numbers below it included. Numbers,
        // booleans, matrices and patterns refer to nothing in the sequence and may stay for the
        // next one.
        if (o.kind == Kind::String || o.kind == Kind::Array || o.kind == Kind::Name) {
            stack_.clear();
            break;
        }
    }
    // Runs after the stack has been settled, so that the matrices kept are those of operands that
    // really remain.
    keepMatricesInUse();
    sequence_ = nullptr;
    // The caller may paint on the painter itself once the sequence is done.
    if (settle) engine_.paintWaiting();
    return lastError_.empty();
}

// Meant for use between sequences, for instance to fetch the result of infill or instroke. When
// the top is no boolean, or the stack is empty, both the stack and value are left as they are.
bool OperatorInterpreter::takeBoolean(bool& value) {
    if (stack_.empty() || stack_.back().kind != Kind::Boolean) return false;
    value = stack_.back().index != 0;
    stack_.pop_back();
    return true;
}

// For operands complete in themselves. One that refers to an object or matrix goes through
// pushObject or pushMatrix, which also store what it refers to.
void OperatorInterpreter::push(Operand operand) {
    if (stack_.size() >= maxStack) throw PostScriptError("stackoverflow");
    stack_.push_back(operand);
}

// Numbers and booleans are stored in the operand itself; strings, arrays and names go into
// objects_, with their position there as the index.
void OperatorInterpreter::pushObject(const BosValue& v) {
    if (stack_.size() >= maxStack) throw PostScriptError("stackoverflow");
    Operand o;
    o.executable = v.executable;
    switch (v.type) {
    case BosType::Integer: o.kind = Kind::Integer, o.number = v.integer; break;
    case BosType::Real: o.kind = Kind::Real, o.number = v.real; break;
    case BosType::Boolean: o.kind = Kind::Boolean, o.index = v.boolean ? 1 : 0; break;
    case BosType::String:
    case BosType::Array:
    case BosType::Name:
        o.kind = v.type == BosType::String ? Kind::String : v.type == BosType::Array ? Kind::Array : Kind::Name;
        // Nothing on the stack refers beside it any more: start afresh so a
        // long sequence does not pile up objects long popped.
        if (stack_.empty()) objects_.clear(), matrices_.clear();
        // Taken before the push_back below, so it is the position the new object is about to get.
        o.index = static_cast<std::uint32_t>(objects_.size());
        objects_.push_back(v);
        break;
    case BosType::Mark: o.kind = Kind::Mark; break;
    case BosType::Null: o.kind = Kind::Null; break;
    }
    stack_.push_back(o);
}

// Starts the side stores afresh on an empty stack, as pushObject does, so a long run of matrix
// operators does not let matrices_ grow without end.
void OperatorInterpreter::pushMatrix(const std::array<double, 6>& matrix) {
    if (stack_.size() >= maxStack) throw PostScriptError("stackoverflow");
    if (stack_.empty()) objects_.clear(), matrices_.clear();
    Operand o;
    o.kind = Kind::Matrix;
    o.index = static_cast<std::uint32_t>(matrices_.size());
    matrices_.push_back(matrix);
    stack_.push_back(o);
}

// Between sequences only matrices may stay on the stack; those beside it
// that nothing refers to are let go.
void OperatorInterpreter::keepMatricesInUse() {
    // Objects hold views of the sequence that has just ended, and by now no operand on the stack
    // refers to one.
    objects_.clear();
    if (matrices_.empty()) return;
    std::vector<std::array<double, 6>> kept;
    for (Operand& o : stack_) {
        if (o.kind != Kind::Matrix) continue;
        // Matrices are copied in stack order and the operands renumbered to match. If only matrix
        // 2 of three is still on the stack, it becomes entry 0 and the other two go.
        kept.push_back(matrices_[o.index]);
        o.index = static_cast<std::uint32_t>(kept.size() - 1);
    }
    matrices_.swap(kept);
}

// Only the operand is removed; its object or matrix stays beside the stack. It can therefore still
// be looked up after the pop, until a pushObject or pushMatrix finds the stack empty and clears
// the stores.
OperatorInterpreter::Operand OperatorInterpreter::pop() {
    if (stack_.empty()) throw PostScriptError("stackunderflow");
    Operand o = stack_.back();
    stack_.pop_back();
    return o;
}

double OperatorInterpreter::popNumber() {
    double value = 0;
    popNumbers(stack_, &value, 1);
    return value;
}

// Takes integers only: a real such as 1.0 is a typecheck even though its value is whole. The
// operand is gone from the stack either way.
int OperatorInterpreter::popInteger() {
    if (stack_.empty()) throw PostScriptError("stackunderflow");
    const Operand& o = stack_.back();
    const bool integer = o.kind == Kind::Integer;
    // Copied, like the kind above, because o refers to the element that pop_back removes.
    const double value = o.number;
    stack_.pop_back();
    if (!integer) throw PostScriptError("typecheck");
    return static_cast<int>(value);
}

// Reads the elements out of the running sequence, so it may be called only while sequence_ is set.
// An array that does not yield numbers is a typecheck.
std::vector<double> OperatorInterpreter::numbersOf(const Operand& array) {
    std::vector<double> out;
    if (!sequence_->numbers(objectOf(array), out)) throw PostScriptError("typecheck");
    return out;
}

// Accepts a matrix made by matrix or currentmatrix, or a literal array of six numbers. An array of
// another length is a rangecheck; six elements that are not all numbers, or an operand of another
// kind, are a typecheck.
std::array<double, 6> OperatorInterpreter::popMatrix() {
    const Operand o = pop();
    if (o.kind == Kind::Matrix) return matrices_[o.index];
    if (o.kind == Kind::Array && objectOf(o).arrayCount == 6) {
        const std::vector<double> n = numbersOf(o);
        return {n[0], n[1], n[2], n[3], n[4], n[5]};
    }
    throw PostScriptError(o.kind == Kind::Array ? "rangecheck" : "typecheck");
}

// Four numbers, or an array of a multiple of four numbers.
void OperatorInterpreter::rectangles(std::vector<double>& out) {
    // The kind of the top operand alone decides which form is meant; an empty stack takes the
    // four-number path and fails there with stackunderflow.
    if (!stack_.empty() && stack_.back().kind == Kind::Array) {
        const Operand a = pop();
        if (!sequence_->numbers(objectOf(a), out)) throw PostScriptError("typecheck");
        // Callers divide the size by four to get the count, so 8 numbers are two rectangles while
        // 6 are an error.
        if (out.size() % 4 != 0) throw PostScriptError("rangecheck");
        return;
    }
    out.resize(4);
    popNumbers(stack_, out.data(), 4);
}

// Used for the apertures of infill and instroke. The elements are run by a small interpreter of
// its own, which leaves the operand stack alone and accepts only path operators.
QPainterPath OperatorInterpreter::userPath(const Operand& operand) {
    const BosValue array = objectOf(operand);
    // A user path: numbers and path operators in an array, built in a saved
    // state so the current path stays as it is.
    engine_.gsave();
    engine_.newPath();
    std::vector<double> n;
    // Demands the exact count, neither fewer nor more. In the lines below the comma operator makes
    // this check finish before any n[...] is read, which keeps the indexing within the vector.
    auto need = [&n](std::size_t count) {
        if (n.size() != count) throw PostScriptError("typecheck");
    };
    try {
        for (std::size_t i = 0; i < array.arrayCount; ++i) {
            const BosValue e = sequence_->element(array, i);
            if (e.isNumber()) {
                // No path operator takes more than six numbers, so a seventh in a row can only be
                // wrong.
                if (n.size() >= 6) throw PostScriptError("typecheck");
                n.push_back(e.number());
                continue;
            }
            if (e.type != BosType::Name) throw PostScriptError("typecheck");
            const std::string_view name = e.systemIndex >= 0 ? systemNameText(e.systemIndex) : e.text;
            // The bounding box must have its four numbers, but they are not used: the path is
            // neither clipped to it nor checked against it.
            if (name == "setbbox") need(4);
            else if (name == "moveto") need(2), engine_.moveTo(n[0], n[1]);
            else if (name == "rmoveto") need(2), engine_.rMoveTo(n[0], n[1]);
            else if (name == "lineto") need(2), engine_.lineTo(n[0], n[1]);
            else if (name == "rlineto") need(2), engine_.rLineTo(n[0], n[1]);
            else if (name == "curveto") need(6), engine_.curveTo(n[0], n[1], n[2], n[3], n[4], n[5]);
            else if (name == "rcurveto") need(6), engine_.rCurveTo(n[0], n[1], n[2], n[3], n[4], n[5]);
            else if (name == "arc") need(5), engine_.arc(n[0], n[1], n[2], n[3], n[4], false);
            else if (name == "arcn") need(5), engine_.arc(n[0], n[1], n[2], n[3], n[4], true);
            else if (name == "arct") need(5), engine_.arcTo(n[0], n[1], n[2], n[3], n[4]);
            else if (name == "closepath") need(0), engine_.closePath();
            else throw PostScriptError("typecheck");
            n.clear();
        }
        // Numbers after the last operator belong to nothing and make the whole path invalid.
        if (!n.empty()) throw PostScriptError("typecheck");
    } catch (...) {
        // Catches everything, so the gsave above is matched by one grestore whatever was thrown,
        // and the caller's current path comes back.
        engine_.grestore();
        throw;
    }
    // The path has to be fetched before the grestore, which brings back the path that was current
    // before.
    QPainterPath path = engine_.currentPath();
    engine_.grestore();
    path.setFillRule(Qt::WindingFill);
    return path;
}

// A name with a system index is looked up by that index alone; the text is consulted only when the
// index is negative.
void OperatorInterpreter::execute(const BosValue& name) {
    Op op = opUnknown;
    if (name.systemIndex >= 0) {
        op = opForSystemIndex(name.systemIndex);
    } else {
        const auto& table = opsByName();
        auto it = table.find(name.text);
        if (it != table.end()) op = it->second;
    }
    if (op == opUnknown) throw PostScriptError("undefined");
    dispatch(op);
}

// Runs one operator with its operands on the stack. The parameter is an int because Op is private
// to this source file and the header cannot name it.
void OperatorInterpreter::dispatch(int op) {
    PaintEngine& e = engine_;
    // Operators of plain numbers are finished here, which is why they have no case in the switch
    // below.
    if (const int arity = numericArity(op)) {
        double v[6];
        popNumbers(stack_, v, static_cast<std::size_t>(arity));
        withNumbers(e, op, v);
        return;
    }
    switch (op) {
    case opClip: e.clip(); break;
    case opClosepath: e.closePath(); break;
    case opCurrentmatrix: {
        // The operand is only checked for being a matrix or a six-element array; its contents are
        // not read.
        const Operand m = pop();
        if (m.kind != Kind::Matrix && !(m.kind == Kind::Array && objectOf(m).arrayCount == 6)) {
            throw PostScriptError("typecheck");
        }
        // The array is filled in and pushed back; ours is a value of its own.
        pushMatrix(fromTransform(e.currentMatrix()));
        break;
    }
    case opFill: e.fill(); break;
    case opGet: {
        // The index is on top, above its container. Both are popped before either is checked, so a
        // wrong kind of index still uses up two operands.
        const Operand index = pop();
        const Operand container = pop();
        if (index.kind != Kind::Integer) throw PostScriptError("typecheck");
        const auto i = static_cast<long long>(index.number);
        if (container.kind == Kind::PatternArray) {
            if (i < 0 || i >= 87) throw PostScriptError("rangecheck");
            Operand p;
            p.kind = Kind::Pattern;
            // Pattern numbers start at 1: index 0 selects pattern 1, and the last valid index, 86,
            // selects pattern 87.
            p.index = static_cast<std::uint32_t>(i) + 1;
            push(p);
        } else if (container.kind == Kind::Array) {
            const BosValue& array = objectOf(container);
            if (i < 0 || i >= array.arrayCount) throw PostScriptError("rangecheck");
            // Held by value on purpose: pushObject may clear objects_ when the stack is empty, and
            // array refers into that store.
            const BosValue v = sequence_->element(array, static_cast<std::size_t>(i));
            pushObject(v);
        } else if (container.kind == Kind::Matrix) {
            if (i < 0 || i >= 6) throw PostScriptError("rangecheck");
            Operand o;
            o.kind = Kind::Real;
            // Elements of a matrix always come back as reals, so they cannot serve where
            // popInteger wants an integer.
            o.number = matrices_[container.index][static_cast<std::size_t>(i)];
            push(o);
        } else {
            throw PostScriptError("typecheck");
        }
        break;
    }
    case opGrestore: e.grestore(); break;
    case opGsave: e.gsave(); break;
    case opInitviewclip: e.initViewClip(); break;
    case opInitclip: e.initClip(); break;
    case opMatrix: {
        pushMatrix({1, 0, 0, 1, 0, 0});
        break;
    }
    case opNewpath: e.newPath(); break;
    case opRectclip:
    case opRectfill:
    case opRectstroke:
    case opRectviewclip: {
        // Kept from one rectangle operator to the next: charts send them by
        // the thousand.
        std::vector<double>& r = rectangles_;
        rectangles(r);
        rectangleOp(e, op, r.data(), r.size() / 4);
        break;
    }
    case opSelectfont: {
        std::array<float, 6> m{};
        // Any top operand that is no number is taken for a font matrix and left to popMatrix to
        // judge. An empty stack goes the other way and fails in popNumber with stackunderflow.
        if (!stack_.empty() && stack_.back().kind != Kind::Integer && stack_.back().kind != Kind::Real) {
            const auto d = popMatrix();
            for (std::size_t i = 0; i < 6; ++i) m[i] = static_cast<float>(d[i]);
        } else {
            const auto s = static_cast<float>(popNumber());
            // A plain size is a uniform scale: 12 becomes 12 0 0 12 0 0.
            m = {s, 0, 0, s, 0, 0};
        }
        const Operand key = pop();
        if (key.kind != Kind::String && key.kind != Kind::Name) throw PostScriptError("typecheck");
        e.selectFont(objectOf(key).text, m);
        break;
    }
    case opSetlinecap: e.setLineCap(popInteger()); break;
    case opSetlinejoin: e.setLineJoin(popInteger()); break;
    case opSetmatrix: e.setMatrix(toTransform(popMatrix())); break;
    case opShow: {
        const Operand s = pop();
        if (s.kind != Kind::String) throw PostScriptError("typecheck");
        e.show(objectOf(s).text);
        break;
    }
    case opXyshow: {
        const Operand a = pop();
        const Operand s = pop();
        // The number array is on top and the string below it; both kinds are checked before either
        // is looked up in objects_.
        if (a.kind != Kind::Array || s.kind != Kind::String) throw PostScriptError("typecheck");
        e.xyShow(objectOf(s).text, numbersOf(a));
        break;
    }
    case opStroke: e.stroke(); break;
    case opVornPatterns: {
        Operand p;
        p.kind = Kind::PatternArray;
        push(p);
        break;
    }
    case opSetpattern: {
        // The pattern lies on top of its three colour numbers. Its index was already raised to
        // start at 1 by get, so it is passed on unchanged.
        const Operand p = pop();
        if (p.kind != Kind::Pattern) throw PostScriptError("typecheck");
        double v[3];
        popNumbers(stack_, v, 3);
        const double r = v[0], g = v[1], b = v[2];
        e.setPattern(static_cast<int>(p.index), r, g, b);
        break;
    }
    case opInstroke:
    case opInfill: {
        bool hit = false;
        // An array on top is a user path to test as an area; otherwise the operand is a point
        // given as x and y.
        if (!stack_.empty() && stack_.back().kind == Kind::Array) {
            const Operand a = pop();
            // The aperture is built within its own gsave and grestore, so the path being tested is
            // current again when inStroke or inFill looks at it.
            const QPainterPath aperture = userPath(a);
            hit = op == opInstroke ? e.inStroke(aperture) : e.inFill(aperture);
        } else {
            double v[2];
        popNumbers(stack_, v, 2);
        const double x = v[0], y = v[1];
            hit = op == opInstroke ? e.inStroke(x, y) : e.inFill(x, y);
        }
        Operand b;
        b.kind = Kind::Boolean;
        // The answer stays on the stack as 0 or 1 and outlives the sequence, where takeBoolean can
        // fetch it.
        b.index = hit ? 1 : 0;
        push(b);
        break;
    }
    case opPop: pop(); break;
    case opSetbbox:
        // Only meaningful inside a user path.
        for (int i = 0; i < 4; ++i) popNumber();
        break;
    default: throw PostScriptError("undefined");
    }
}

}  // namespace vorn
