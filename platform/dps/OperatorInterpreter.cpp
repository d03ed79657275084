#include "platform/dps/OperatorInterpreter.h"

#include "platform/dps/PostScriptError.h"
#include "platform/dps/SystemNames.h"

#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <string_view>
#include <unordered_map>

namespace vorn {

namespace {

enum Op {
    opUnknown,
    opArc, opArcn, opArct, opClip, opClosepath, opCurrentmatrix, opCurveto, opRcurveto, opFill, opGet,
    opGrestore, opGsave, opInitviewclip, opInitclip, opLineto, opMatrix, opMoveto, opNewpath, opRectclip,
    opRectfill, opRectstroke, opRectviewclip, opRlineto, opRmoveto, opRotate, opScale, opSelectfont,
    opSetlinecap, opSetlinejoin, opSetlinewidth, opSetmiterlimit, opSetmatrix, opSetrgbcolor, opSetgray,
    opShow, opStroke, opTranslate, opXyshow, opVornPatterns, opSetpattern, opInstroke, opInfill, opPop,
    opSetbbox,
};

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

Op opForSystemIndex(int index) {
    if (index < 0 || index >= systemIndexLimit) return opUnknown;
    return opsBySystemIndex()[static_cast<std::size_t>(index)];
}

using Kind = OperatorInterpreter::Operand::Kind;

QTransform toTransform(const std::array<double, 6>& m) { return QTransform(m[0], m[1], m[2], m[3], m[4], m[5]); }

std::array<double, 6> fromTransform(const QTransform& t) {
    return {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()};
}

} // namespace

bool OperatorInterpreter::run(const BinaryObjectSequence& sequence, bool settle) {
    sequence_ = &sequence;
    lastError_.clear();
    // The operator running, named only when it fails.
    int whereIndex = -1;
    std::string_view whereText;
    try {
        const bool little = !sequence.bigEndian();
        const std::array<Op, systemIndexLimit>& ops = opsBySystemIndex();
        for (std::size_t i = 0; i < sequence.size(); ++i) {
            if (little) {
                // Numbers and operators by index, nearly all of a drawing
                // stream, straight from their bytes.
                const std::uint8_t* p = sequence.rawObject(i);
                const std::uint32_t value =
                    std::uint32_t(p[4]) | std::uint32_t(p[5]) << 8 | std::uint32_t(p[6]) << 16 | std::uint32_t(p[7]) << 24;
                if (p[0] == 0x83 && p[2] == 0xFF && p[3] == 0xFF) {
                    whereIndex = static_cast<int>(value & 0xFFFF);
                    whereText = {};
                    const Op op = whereIndex < systemIndexLimit ? ops[static_cast<std::size_t>(whereIndex)] : opUnknown;
                    if (op == opUnknown) throw PostScriptError("undefined");
                    dispatch(op);
                    continue;
                }
                if ((p[0] == 2 && p[2] == 0 && p[3] == 0) || p[0] == 1) {
                    if (stack_.size() >= maxStack) throw PostScriptError("stackoverflow");
                    Operand& o = stack_.emplace_back();
                    if (p[0] == 2) {
                        o.kind = Kind::Real;
                        o.number = std::bit_cast<float>(value);
                        o.value.type = BosType::Real;
                        o.value.real = std::bit_cast<float>(value);
                    } else {
                        o.kind = Kind::Integer;
                        o.number = static_cast<std::int32_t>(value);
                        o.value.type = BosType::Integer;
                        o.value.integer = static_cast<std::int32_t>(value);
                    }
                    continue;
                }
            }
            const BosValue v = sequence.object(i);
            if (v.type == BosType::Name && v.executable) {
                whereIndex = v.systemIndex;
                whereText = v.text;
                execute(v);
                continue;
            }
            Operand o;
            o.executable = v.executable;
            o.value = v;
            switch (v.type) {
            case BosType::Integer: o.kind = Kind::Integer, o.number = v.integer; break;
            case BosType::Real: o.kind = Kind::Real, o.number = v.real; break;
            case BosType::Boolean: o.kind = Kind::Boolean, o.boolean = v.boolean; break;
            case BosType::String:
                if (v.executable) throw PostScriptError("unsupported executable string");
                o.kind = Kind::String;
                break;
            case BosType::Array: o.kind = Kind::Array; break;
            case BosType::Name: o.kind = Kind::Name; break;
            case BosType::Mark: o.kind = Kind::Mark; break;
            case BosType::Null: o.kind = Kind::Null; break;
            }
            push(o);
        }
    } catch (const PostScriptError& e) {
        lastError_ = std::string(e.what());
        const std::string_view where = whereIndex >= 0 ? systemNameText(whereIndex) : whereText;
        if (!where.empty()) lastError_ += " in " + std::string(where);
        stack_.clear();
    }
    // Strings, arrays and names point into this sequence's bytes, which go
    // away now; a stack holding any is not carried over.
    for (const Operand& o : stack_) {
        if (o.kind == Kind::String || o.kind == Kind::Array || o.kind == Kind::Name) {
            stack_.clear();
            break;
        }
    }
    sequence_ = nullptr;
    // The caller may paint on the painter itself once the sequence is done.
    if (settle) engine_.paintWaiting();
    return lastError_.empty();
}

bool OperatorInterpreter::takeBoolean(bool& value) {
    if (stack_.empty() || stack_.back().kind != Kind::Boolean) return false;
    value = stack_.back().boolean;
    stack_.pop_back();
    return true;
}

void OperatorInterpreter::push(Operand operand) {
    if (stack_.size() >= maxStack) throw PostScriptError("stackoverflow");
    stack_.push_back(operand);
}

OperatorInterpreter::Operand OperatorInterpreter::pop() {
    if (stack_.empty()) throw PostScriptError("stackunderflow");
    Operand o = stack_.back();
    stack_.pop_back();
    return o;
}

double OperatorInterpreter::popNumber() {
    if (stack_.empty()) throw PostScriptError("stackunderflow");
    const Operand& o = stack_.back();
    const bool number = o.kind == Kind::Integer || o.kind == Kind::Real;
    const double value = o.number;
    stack_.pop_back();
    if (!number) throw PostScriptError("typecheck");
    return value;
}

int OperatorInterpreter::popInteger() {
    if (stack_.empty()) throw PostScriptError("stackunderflow");
    const Operand& o = stack_.back();
    const bool integer = o.kind == Kind::Integer;
    const double value = o.number;
    stack_.pop_back();
    if (!integer) throw PostScriptError("typecheck");
    return static_cast<int>(value);
}

std::vector<double> OperatorInterpreter::numbersOf(const Operand& array) {
    std::vector<double> out;
    if (!sequence_->numbers(array.value, out)) throw PostScriptError("typecheck");
    return out;
}

std::array<double, 6> OperatorInterpreter::popMatrix() {
    const Operand o = pop();
    if (o.kind == Kind::Matrix) return o.matrix;
    if (o.kind == Kind::Array && o.value.arrayCount == 6) {
        const std::vector<double> n = numbersOf(o);
        return {n[0], n[1], n[2], n[3], n[4], n[5]};
    }
    throw PostScriptError(o.kind == Kind::Array ? "rangecheck" : "typecheck");
}

// Four numbers, or an array of a multiple of four numbers.
void OperatorInterpreter::rectangles(std::vector<double>& out) {
    if (!stack_.empty() && stack_.back().kind == Kind::Array) {
        const Operand a = pop();
        if (!sequence_->numbers(a.value, out)) throw PostScriptError("typecheck");
        if (out.size() % 4 != 0) throw PostScriptError("rangecheck");
        return;
    }
    out.resize(4);
    for (int i = 3; i >= 0; --i) out[static_cast<std::size_t>(i)] = popNumber();
}

QPainterPath OperatorInterpreter::userPath(const Operand& array) {
    // A user path: numbers and path operators in an array, built in a saved
    // state so the current path stays as it is.
    engine_.gsave();
    engine_.newPath();
    std::vector<double> n;
    auto need = [&n](std::size_t count) {
        if (n.size() != count) throw PostScriptError("typecheck");
    };
    try {
        for (std::size_t i = 0; i < array.value.arrayCount; ++i) {
            const BosValue e = sequence_->element(array.value, i);
            if (e.isNumber()) {
                if (n.size() >= 6) throw PostScriptError("typecheck");
                n.push_back(e.number());
                continue;
            }
            if (e.type != BosType::Name) throw PostScriptError("typecheck");
            const std::string_view name = e.systemIndex >= 0 ? systemNameText(e.systemIndex) : e.text;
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
        if (!n.empty()) throw PostScriptError("typecheck");
    } catch (...) {
        engine_.grestore();
        throw;
    }
    QPainterPath path = engine_.currentPath();
    engine_.grestore();
    path.setFillRule(Qt::WindingFill);
    return path;
}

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

void OperatorInterpreter::dispatch(int op) {
    PaintEngine& e = engine_;
    switch (op) {
    case opArc:
    case opArcn: {
        const double a2 = popNumber(), a1 = popNumber(), r = popNumber(), y = popNumber(), x = popNumber();
        e.arc(x, y, r, a1, a2, op == opArcn);
        break;
    }
    case opArct: {
        const double r = popNumber(), y2 = popNumber(), x2 = popNumber(), y1 = popNumber(), x1 = popNumber();
        e.arcTo(x1, y1, x2, y2, r);
        break;
    }
    case opClip: e.clip(); break;
    case opClosepath: e.closePath(); break;
    case opCurrentmatrix: {
        Operand m = pop();
        if (m.kind != Kind::Matrix && !(m.kind == Kind::Array && m.value.arrayCount == 6)) {
            throw PostScriptError("typecheck");
        }
        // The array is filled in and pushed back; ours is a value of its own.
        Operand out;
        out.kind = Kind::Matrix;
        out.matrix = fromTransform(e.currentMatrix());
        push(out);
        break;
    }
    case opCurveto:
    case opRcurveto: {
        double v[6];
        for (int i = 5; i >= 0; --i) v[i] = popNumber();
        if (op == opCurveto) {
            e.curveTo(v[0], v[1], v[2], v[3], v[4], v[5]);
        } else {
            e.rCurveTo(v[0], v[1], v[2], v[3], v[4], v[5]);
        }
        break;
    }
    case opFill: e.fill(); break;
    case opGet: {
        const Operand index = pop();
        const Operand container = pop();
        if (index.kind != Kind::Integer) throw PostScriptError("typecheck");
        const auto i = static_cast<long long>(index.number);
        if (container.kind == Kind::PatternArray) {
            if (i < 0 || i >= 87) throw PostScriptError("rangecheck");
            Operand p;
            p.kind = Kind::Pattern;
            p.pattern = static_cast<int>(i) + 1;
            push(p);
        } else if (container.kind == Kind::Array) {
            if (i < 0 || i >= container.value.arrayCount) throw PostScriptError("rangecheck");
            const BosValue v = sequence_->element(container.value, static_cast<std::size_t>(i));
            Operand o;
            o.value = v;
            o.executable = v.executable;
            switch (v.type) {
            case BosType::Integer: o.kind = Kind::Integer, o.number = v.integer; break;
            case BosType::Real: o.kind = Kind::Real, o.number = v.real; break;
            case BosType::Boolean: o.kind = Kind::Boolean, o.boolean = v.boolean; break;
            case BosType::String: o.kind = Kind::String; break;
            case BosType::Array: o.kind = Kind::Array; break;
            case BosType::Name: o.kind = Kind::Name; break;
            case BosType::Mark: o.kind = Kind::Mark; break;
            case BosType::Null: o.kind = Kind::Null; break;
            }
            push(o);
        } else if (container.kind == Kind::Matrix) {
            if (i < 0 || i >= 6) throw PostScriptError("rangecheck");
            Operand o;
            o.kind = Kind::Real;
            o.number = container.matrix[static_cast<std::size_t>(i)];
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
    case opLineto: {
        const double y = popNumber(), x = popNumber();
        e.lineTo(x, y);
        break;
    }
    case opMatrix: {
        Operand m;
        m.kind = Kind::Matrix;
        m.matrix = {1, 0, 0, 1, 0, 0};
        push(m);
        break;
    }
    case opMoveto: {
        const double y = popNumber(), x = popNumber();
        e.moveTo(x, y);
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
        const std::size_t count = r.size() / 4;
        if (op == opRectclip) e.rectClip(r.data(), count);
        else if (op == opRectfill) e.rectFill(r.data(), count);
        else if (op == opRectstroke) e.rectStroke(r.data(), count);
        else e.rectViewClip(r.data(), count);
        break;
    }
    case opRlineto: {
        const double dy = popNumber(), dx = popNumber();
        e.rLineTo(dx, dy);
        break;
    }
    case opRmoveto: {
        const double dy = popNumber(), dx = popNumber();
        e.rMoveTo(dx, dy);
        break;
    }
    case opRotate: e.rotate(popNumber()); break;
    case opScale: {
        const double y = popNumber(), x = popNumber();
        e.scale(x, y);
        break;
    }
    case opTranslate: {
        const double y = popNumber(), x = popNumber();
        e.translate(x, y);
        break;
    }
    case opSelectfont: {
        std::array<float, 6> m{};
        if (!stack_.empty() && stack_.back().kind != Kind::Integer && stack_.back().kind != Kind::Real) {
            const auto d = popMatrix();
            for (std::size_t i = 0; i < 6; ++i) m[i] = static_cast<float>(d[i]);
        } else {
            const auto s = static_cast<float>(popNumber());
            m = {s, 0, 0, s, 0, 0};
        }
        const Operand key = pop();
        if (key.kind != Kind::String && key.kind != Kind::Name) throw PostScriptError("typecheck");
        e.selectFont(key.value.text, m);
        break;
    }
    case opSetlinecap: e.setLineCap(popInteger()); break;
    case opSetlinejoin: e.setLineJoin(popInteger()); break;
    case opSetlinewidth: e.setLineWidth(popNumber()); break;
    case opSetmiterlimit: e.setMiterLimit(popNumber()); break;
    case opSetmatrix: e.setMatrix(toTransform(popMatrix())); break;
    case opSetrgbcolor: {
        const double b = popNumber(), g = popNumber(), r = popNumber();
        e.setRgbColor(r, g, b);
        break;
    }
    case opSetgray: e.setGray(popNumber()); break;
    case opShow: {
        const Operand s = pop();
        if (s.kind != Kind::String) throw PostScriptError("typecheck");
        e.show(s.value.text);
        break;
    }
    case opXyshow: {
        const Operand a = pop();
        const Operand s = pop();
        if (a.kind != Kind::Array || s.kind != Kind::String) throw PostScriptError("typecheck");
        e.xyShow(s.value.text, numbersOf(a));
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
        const Operand p = pop();
        if (p.kind != Kind::Pattern) throw PostScriptError("typecheck");
        const double b = popNumber(), g = popNumber(), r = popNumber();
        e.setPattern(p.pattern, r, g, b);
        break;
    }
    case opInstroke:
    case opInfill: {
        bool hit = false;
        if (!stack_.empty() && stack_.back().kind == Kind::Array) {
            const Operand a = pop();
            const QPainterPath aperture = userPath(a);
            hit = op == opInstroke ? e.inStroke(aperture) : e.inFill(aperture);
        } else {
            const double y = popNumber(), x = popNumber();
            hit = op == opInstroke ? e.inStroke(x, y) : e.inFill(x, y);
        }
        Operand b;
        b.kind = Kind::Boolean;
        b.boolean = hit;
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
