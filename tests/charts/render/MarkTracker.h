#pragma once
// Where recorded drawing lands: walks the tokens of recordedText with the
// transform that gsave, grestore, translate, scale and rotate build, and
// keeps every point a path, rectangle, arc or text reaches, in the
// coordinates the drawing started from. Operators it does not know clear
// their operands.

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace vorn {

class MarkTracker {
public:
    struct Mark {
        std::string op;
        double x, y;
        bool transformed;  // drawn under a translation, scale or rotation (texts)
    };

    explicit MarkTracker(const std::string& text) {
        std::istringstream in(text);
        std::string token;
        while (in >> token) step(token);
    }

    std::vector<Mark> points;

private:
    struct Matrix {
        double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
        void apply(double x, double y, double& ox, double& oy) const {
            ox = a * x + c * y + tx;
            oy = b * x + d * y + ty;
        }
        // The transform t applied first, then this one.
        void prepend(const Matrix& t) {
            const Matrix m = *this;
            a = t.a * m.a + t.b * m.c;
            b = t.a * m.b + t.b * m.d;
            c = t.c * m.a + t.d * m.c;
            d = t.c * m.b + t.d * m.d;
            tx = t.tx * m.a + t.ty * m.c + m.tx;
            ty = t.tx * m.b + t.ty * m.d + m.ty;
        }
    };

    void mark(const std::string& op, double x, double y) {
        double ox, oy;
        ctm_.apply(x, y, ox, oy);
        const bool plain = ctm_.a == 1 && ctm_.b == 0 && ctm_.c == 0 && ctm_.d == 1 && ctm_.tx == 0 && ctm_.ty == 0;
        points.push_back({op, ox, oy, !plain});
    }
    bool take(std::size_t n) const { return stack_.size() >= n; }
    double arg(std::size_t fromTop) const { return stack_[stack_.size() - 1 - fromTop]; }

    void step(const std::string& token) {
        char* end = nullptr;
        const double v = std::strtod(token.c_str(), &end);
        if (end != token.c_str() && (*end == 0 || (*end == 'i' && end[1] == 0))) {
            stack_.push_back(v);
            return;
        }
        if (token.front() == '(' || token.front() == '[' || token.front() == '/') {
            // A string or an array may hold blanks; its numbers are no operands.
            stack_.clear();
            return;
        }
        if (token == "gsave") {
            saved_.push_back({ctm_, cx_, cy_});
        } else if (token == "grestore") {
            if (!saved_.empty()) {
                ctm_ = saved_.back().ctm;
                cx_ = saved_.back().x;
                cy_ = saved_.back().y;
                saved_.pop_back();
            }
        } else if (token == "translate" && take(2)) {
            Matrix t;
            t.tx = arg(1);
            t.ty = arg(0);
            ctm_.prepend(t);
        } else if (token == "scale" && take(2)) {
            Matrix t;
            t.a = arg(1);
            t.d = arg(0);
            ctm_.prepend(t);
        } else if (token == "rotate" && take(1)) {
            const double r = arg(0) * 3.141592653589793 / 180.0;
            Matrix t;
            t.a = std::cos(r);
            t.b = std::sin(r);
            t.c = -std::sin(r);
            t.d = std::cos(r);
            ctm_.prepend(t);
        } else if ((token == "moveto" || token == "lineto") && take(2)) {
            cx_ = arg(1);
            cy_ = arg(0);
            mark(token, cx_, cy_);
        } else if ((token == "rmoveto" || token == "rlineto") && take(2)) {
            cx_ += arg(1);
            cy_ += arg(0);
            mark(token, cx_, cy_);
        } else if ((token == "rectfill" || token == "rectstroke") && take(4)) {
            const double x = arg(3), y = arg(2), w = arg(1), h = arg(0);
            mark(token, x, y);
            mark(token, x + w, y + h);
        } else if (token == "arc" && take(5)) {
            const double x = arg(4), y = arg(3), r = arg(2);
            mark(token, x - r, y - r);
            mark(token, x + r, y + r);
        } else if (token == "show") {
            mark(token, cx_, cy_);
        }
        stack_.clear();
    }

    struct Saved {
        Matrix ctm;
        double x, y;
    };
    Matrix ctm_;
    double cx_ = 0, cy_ = 0;
    std::vector<double> stack_;
    std::vector<Saved> saved_;
};

}  // namespace vorn
