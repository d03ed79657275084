#include "ViewTestSupport.h"

#include "platform/dps/BinaryObjectSequence.h"
#include "platform/dps/PatternPostScript.h"
#include "platform/dps/SystemNames.h"
#include "view/DrawingGlobals.h"

#include "tests/common/QtTestApplication.h"

#include <QApplication>

#include <memory>

namespace vorn {

namespace {

const auto* const environment = addQtTestApplication<QApplication>("test_view");

void append(const BinaryObjectSequence& seq, const BosValue& v, std::string& out) {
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
        for (std::size_t i = 0; i < v.arrayCount; ++i) append(seq, seq.element(v, i), out);
        out += "]";
        break;
    default: out += "?"; break;
    }
}

} // namespace

std::string sequenceText(const std::vector<std::uint8_t>& bytes) {
    const BinaryObjectSequence seq = BinaryObjectSequence::parse(bytes.data(), bytes.size());
    if (!seq.valid()) return "invalid: " + seq.error();
    std::string out;
    for (std::size_t i = 0; i < seq.size(); ++i) append(seq, seq.object(i), out);
    return out;
}

std::vector<std::string> recordedSequences(const RecordingContext& context) {
    std::vector<std::string> out;
    for (const auto* e : context.sequences()) out.push_back(sequenceText(e->bytes));
    return out;
}

DrawingFixture::DrawingFixture() {
    FontProvider::setCurrent(&fonts);
    DrawingContext::setCurrent(&recording);
    createDrawingObjects();
}

DrawingFixture::~DrawingFixture() {
    destroyDrawingObjects();
    DrawingContext::setCurrent(nullptr);
    FontProvider::setCurrent(nullptr);
}

}  // namespace vorn
