/*
 * Appends each call to one list in the order received, so that a test can look at the stream
 * afterwards.
 */
#include "platform/dps/RecordingContext.h"

#include <cstdio>

namespace vorn {

void RecordingContext::acceptSequence(const std::uint8_t* bytes, std::size_t length) {
    // Stored before parsing, so a malformed sequence is kept as well as reported.
    entries_.push_back(Entry{Kind::Sequence, std::vector<std::uint8_t>(bytes, bytes + length), {}, {}});
    const BinaryObjectSequence sequence = BinaryObjectSequence::parse(bytes, length);
    if (!sequence.valid()) reportError("malformed binary object sequence: " + sequence.error());
}

void RecordingContext::writePostScript(std::string_view text) {
    entries_.push_back(Entry{Kind::PostScript, {}, std::string(text), {}});
}

void RecordingContext::selectFont(std::string_view name, const std::array<float, 6>& matrix) {
    entries_.push_back(Entry{Kind::Font, {}, std::string(name), matrix});
}

void RecordingContext::setInstance(bool on) {
    // Instance calls share one kind and are told apart by their text.
    entries_.push_back(Entry{Kind::Instance, {}, on ? "setinstance 1" : "setinstance 0", {}});
}

void RecordingContext::hideInstance(float x, float y, float width, float height) {
    char text[128];
    // %g gives up to six significant digits and no trailing zeros, as in "hideinstance 10 20 30.5
    // 40".
    std::snprintf(text, sizeof text, "hideinstance %g %g %g %g", x, y, width, height);
    entries_.push_back(Entry{Kind::Instance, {}, text, {}});
}

void RecordingContext::newInstance() { entries_.push_back(Entry{Kind::Instance, {}, "newinstance", {}}); }

// The pointers refer into entries_, so recording another call or clearing may leave them dangling.
std::vector<const RecordingContext::Entry*> RecordingContext::sequences() const {
    std::vector<const Entry*> out;
    for (const Entry& e : entries_) {
        if (e.kind == Kind::Sequence) out.push_back(&e);
    }
    return out;
}

}  // namespace vorn
