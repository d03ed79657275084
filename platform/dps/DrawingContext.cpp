/*
 * Cuts an incoming byte stream into whole binary object sequences and hands each to
 * acceptSequence, which parses it and then executes it or records an error. The three write calls
 * feed the same stream, and an unfinished tail waits in pending_ for the next write. Executing,
 * font selection and instance drawing do nothing here, so a subclass gives them their effect. One
 * pointer, shared by all contexts and not owning its target, names the current context.
 */
#include "platform/dps/DrawingContext.h"

#include <bit>
#include <cstring>

namespace vorn {

namespace {

DrawingContext* currentContext = nullptr;
constexpr std::size_t keptErrors = 64;

} // namespace

DrawingContext::DrawingContext() = default;

DrawingContext::~DrawingContext() {
    if (currentContext == this) currentContext = nullptr;
}

void DrawingContext::writeBinaryObjectSequence(const void* bytes, std::size_t length) {
    take(static_cast<const std::uint8_t*>(bytes), length);
}

void DrawingContext::writeBOSArray(const float* values, std::size_t count) {
    if (!values || count == 0) return;
    const std::size_t at = pending_.size();
    pending_.resize(at + count * 8);
    // The pointer is taken after the resize, which may move the buffer. As an example, 1.0f has
    // the bits 0x3F800000 and becomes the bytes 02 00 00 00 00 00 80 3F.
    std::uint8_t* p = pending_.data() + at;
    for (std::size_t i = 0; i < count; ++i, p += 8) {
        const auto bits = std::bit_cast<std::uint32_t>(values[i]);
        // type 2 (real), tag 0, length 0 (IEEE), then the bits low byte first
        const std::uint64_t object = 2u | (std::uint64_t(bits) << 32);
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(p, &object, 8);
        } else {
            for (int b = 0; b < 8; ++b) p[b] = static_cast<std::uint8_t>(object >> (8 * b));
        }
    }
    deliver();
}

void DrawingContext::writeBOSString(const void* bytes, std::size_t length) {
    take(static_cast<const std::uint8_t*>(bytes), length);
}

void DrawingContext::take(const std::uint8_t* bytes, std::size_t length) {
    if (!bytes || length == 0) return;
    // Bytes kept from earlier writes come first in the stream, so new ones go behind them before a
    // sequence is cut.
    if (!pending_.empty()) {
        pending_.insert(pending_.end(), bytes, bytes + length);
        deliver();
        return;
    }
    // Nothing gathered yet: whole sequences run from the caller's bytes,
    // and only what is left of them is kept.
    const std::size_t used = handOn(bytes, length);
    if (used < length) pending_.assign(bytes + used, bytes + length);
}

void DrawingContext::deliver() {
    const std::size_t used = handOn(pending_.data(), pending_.size());
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(used));
}

std::size_t DrawingContext::handOn(const std::uint8_t* bytes, std::size_t size) {
    std::size_t at = 0;
    while (at < size) {
        bool complete = false;
        const std::size_t length = BinaryObjectSequence::declaredLength(bytes + at, size - at, complete);
        if (!complete) {
            // A length that can't be read yet is normal when a header arrives in parts, but only
            // with a first byte of 128 to 131. Otherwise the full size is returned, which makes
            // the callers drop all these bytes.
            if (bytes[at] < 128 || bytes[at] > 131) {
                reportError("bytes outside a binary object sequence");
                return size;
            }
            return at;
        }
        // The lower bound also makes sure that each round of the loop moves forward.
        if (length < 8 || length > maxSequenceLength) {
            reportError("binary object sequence of an impossible length");
            return size;
        }
        if (size - at < length) return at;
        acceptSequence(bytes + at, length);
        at += length;
    }
    return at;
}

void DrawingContext::acceptSequence(const std::uint8_t* bytes, std::size_t length) {
    const BinaryObjectSequence sequence = BinaryObjectSequence::parse(bytes, length);
    if (!sequence.valid()) {
        reportError("malformed binary object sequence: " + sequence.error());
        return;
    }
    executeSequence(sequence);
}

void DrawingContext::executeSequence(const BinaryObjectSequence&) {}

void DrawingContext::writePostScript(std::string_view) {}

void DrawingContext::setFont(std::string_view name, const std::array<float, 6>& matrix) {
    std::array<float, 6> m = matrix;
    // Only the fourth element of the copy changes sign: 12 0 0 12 0 0 becomes 12 0 0 -12 0 0.
    if (focusFlipped_) m[3] = -m[3];
    selectFont(name, m);
}

void DrawingContext::selectFont(std::string_view, const std::array<float, 6>&) {}

void DrawingContext::setInstance(bool) {}
void DrawingContext::hideInstance(float, float, float, float) {}
void DrawingContext::newInstance() {}

bool DrawingContext::takeBoolean(bool&) { return false; }

void DrawingContext::finishPainting() {}

void DrawingContext::reportError(std::string message) {
    ++errorCount_;
    // The oldest message goes once 64 are kept, but errorCount_ counts on: after 70 errors it is
    // 70.
    if (errors_.size() >= keptErrors) errors_.erase(errors_.begin());
    errors_.push_back(std::move(message));
}

void DrawingContext::clearErrors() {
    errors_.clear();
    errorCount_ = 0;
}

DrawingContext* DrawingContext::current() { return currentContext; }

void DrawingContext::setCurrent(DrawingContext* context) {
    // What the context leaving was still painting is done before anyone
    // goes on to use its drawing.
    if (currentContext && currentContext != context) currentContext->finishPainting();
    currentContext = context;
}

CurrentContextScope::CurrentContextScope(DrawingContext* context) : previous_(DrawingContext::current()) {
    DrawingContext::setCurrent(context);
}

// Going through setCurrent lets the scope's context finish painting before a different one takes
// over. The previous context must still exist here.
CurrentContextScope::~CurrentContextScope() { DrawingContext::setCurrent(previous_); }

}  // namespace vorn
