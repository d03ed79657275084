#pragma once
// Recorded binary object sequences written out as tokens, for tests that
// check what a view drew: reals as numbers, integers with a trailing "i",
// strings in parentheses, arrays in brackets, operators by name and names
// given by text with a leading "~".

#include "platform/dps/BinaryObjectSequence.h"
#include "platform/dps/PatternPostScript.h"
#include "platform/dps/RecordingContext.h"
#include "platform/dps/SystemNames.h"

#include <string>
#include <vector>

namespace vorn::testing_sequences {

inline void appendToken(const BinaryObjectSequence& seq, const BosValue& v, std::string& out) {
    if (!out.empty() && out.back() != '[') out += ' ';
    switch (v.type) {
    case BosType::Integer: out += std::to_string(v.integer) + "i"; break;
    case BosType::Real: out += postScriptNumber(v.real); break;
    case BosType::Boolean: out += v.boolean ? "true" : "false"; break;
    case BosType::String: out += "(" + std::string(v.text) + ")"; break;
    case BosType::Name:
        if (v.systemIndex >= 0) {
            const auto name = systemNameText(v.systemIndex);
            out += name.empty() ? "?" + std::to_string(v.systemIndex) : std::string(name);
        } else {
            out += (v.executable ? "~" : "/") + std::string(v.text);
        }
        break;
    case BosType::Array:
        out += "[";
        for (std::size_t i = 0; i < v.arrayCount; ++i) appendToken(seq, seq.element(v, i), out);
        out += "]";
        break;
    default: out += "?"; break;
    }
}

}  // namespace vorn::testing_sequences

namespace vorn {

// Every sequence the context recorded, joined by newlines.
inline std::string recordedText(const RecordingContext& context) {
    std::string all;
    for (const auto* e : context.sequences()) {
        const BinaryObjectSequence seq = BinaryObjectSequence::parse(e->bytes.data(), e->bytes.size());
        if (!seq.valid()) return "invalid: " + seq.error();
        std::string out;
        for (std::size_t i = 0; i < seq.size(); ++i) testing_sequences::appendToken(seq, seq.object(i), out);
        all += out + "\n";
    }
    return all;
}

}  // namespace vorn
