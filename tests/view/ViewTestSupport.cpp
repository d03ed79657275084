/*
 * Supplies the application object, the drawing fixture and the text form of recorded sequences.
 * The application is registered while globals are initialised, before a test runs. A sequence that
 * does not parse becomes a text starting with "invalid: ", so a failed comparison shows the
 * reason.
 */
#include "ViewTestSupport.h"

#include "platform/dps/BinaryObjectSequence.h"
#include "platform/dps/PatternPostScript.h"
#include "platform/dps/SystemNames.h"
#include "view/drawing/DrawingGlobals.h"

#include "tests/common/QtTestApplication.h"
#include "tests/common/SequenceText.h"

#include <QApplication>

#include <memory>

namespace vorn {

namespace {

const auto* const environment = addQtTestApplication<QApplication>("test_view");

} // namespace

std::string sequenceText(const std::vector<std::uint8_t>& bytes) {
    const BinaryObjectSequence seq = BinaryObjectSequence::parse(bytes.data(), bytes.size());
    if (!seq.valid()) return "invalid: " + seq.error();
    std::string out;
    for (std::size_t i = 0; i < seq.size(); ++i) testing_sequences::appendToken(seq, seq.object(i), out);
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
    // Goes in the reverse order of the constructor, so the drawing objects are destroyed while
    // their context and font provider are still set.
    destroyDrawingObjects();
    DrawingContext::setCurrent(nullptr);
    FontProvider::setCurrent(nullptr);
}

}  // namespace vorn
