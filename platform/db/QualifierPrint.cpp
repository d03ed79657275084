/*
 * Writes a qualifier tree back as text by walking it depth first and appending to one string.
 * Children of "and", "or" and "not" are put in parentheses, so the text does not depend on
 * operator precedence.
 */
#include "platform/db/Qualifier.h"

#include <cstdio>

namespace vorn {

namespace {

const char* opText(Qualifier::Op op) {
    switch (op) {
    case Qualifier::Op::Equal: return "=";
    case Qualifier::Op::NotEqual: return "!=";
    case Qualifier::Op::Less: return "<";
    case Qualifier::Op::Greater: return ">";
    case Qualifier::Op::LessOrEqual: return "<=";
    case Qualifier::Op::GreaterOrEqual: return ">=";
    case Qualifier::Op::Like: return "like";
    case Qualifier::Op::CaseInsensitiveLike: return "caseInsensitiveLike";
    }
    return "=";
}

void print(std::string& out, const Qualifier& q) {
    switch (q.kind) {
    case Qualifier::Kind::Compare: {
        out += q.keyPath;
        out += ' ';
        out += opText(q.op);
        out += ' ';
        if (q.constant.kind == DbValue::Kind::Number) {
            char buf[32];
            // 17 digits give back the same double on reading: 2.5 stays 2.5, and 0.1 becomes
            // 0.10000000000000001.
            std::snprintf(buf, sizeof buf, "%.17g", q.constant.number);
            out += buf;
        } else if (q.constant.isNull()) {
            out += "nil";
        } else {
            out += '\'';
            for (char c : q.constant.text) {
                // Only the quote and the backslash need escaping, since the parser takes other
                // characters as they are: O'Brien becomes 'O\'Brien'.
                if (c == '\'' || c == '\\') out += '\\';
                out += c;
            }
            out += '\'';
        }
        return;
    }
    case Qualifier::Kind::Not:
        out += "not (";
        print(out, q.children.front());
        out += ')';
        return;
    case Qualifier::Kind::And:
    case Qualifier::Kind::Or:
        // And(a = 1, Or(b = 2, c = 3)) prints as (a = 1) and ((b = 2) or (c = 3)).
        for (std::size_t i = 0; i < q.children.size(); ++i) {
            if (i) out += q.kind == Qualifier::Kind::And ? " and " : " or ";
            out += '(';
            print(out, q.children[i]);
            out += ')';
        }
        return;
    }
}

}  // namespace

std::string printQualifier(const Qualifier& q) {
    std::string out;
    print(out, q);
    return out;
}

}  // namespace vorn
