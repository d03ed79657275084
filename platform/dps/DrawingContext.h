#pragma once
// A drawing context: what receives the binary object sequences the program
// sends, and the few operations the program calls on a context directly.
// A sequence arrives whole or in parts (header and objects, array elements,
// strings); the context gathers the bytes until a whole sequence is there and
// then handles it. The "current" context is the one all drawing goes to.

#include "platform/dps/BinaryObjectSequence.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

class DrawingContext {
public:
    DrawingContext();
    virtual ~DrawingContext();
    DrawingContext(const DrawingContext&) = delete;
    DrawingContext& operator=(const DrawingContext&) = delete;

    // True for the screen and for images; false for printing and files.
    virtual bool isDrawingToScreen() const = 0;

    void writeBinaryObjectSequence(const void* bytes, std::size_t length);
    // Each float becomes one 8-byte real object of the sequence.
    void writeBOSArray(const float* values, std::size_t count);
    void writeBOSString(const void* bytes, std::size_t length);

    // PostScript text written directly to the context. Only the PostScript
    // file writer keeps it; no other context interprets PostScript text.
    virtual void writePostScript(std::string_view text);

    // A font setting itself in the context. The matrix is the font's own;
    // the context flips it when the view it draws for is flipped.
    void setFont(std::string_view name, const std::array<float, 6>& matrix);
    bool isFocusFlipped() const { return focusFlipped_; }
    void setFocusFlipped(bool flipped) { focusFlipped_ = flipped; }

    // Instance drawing: drawing that goes to an overlay and is taken away
    // again without repainting what lies under it.
    virtual void setInstance(bool on);
    virtual void hideInstance(float x, float y, float width, float height);
    virtual void newInstance();

    // Takes the boolean that the last sequence left for its caller (the
    // result of a hit test); false when there is none.
    virtual bool takeBoolean(bool& value);

    // Whether the sequences now arriving are sent only because the
    // program's buffer is full, more of the same drawing following at once:
    // a context may then go on painting them meanwhile, until
    // finishPainting.
    void setMoreToCome(bool more) { moreToCome_ = more; }
    bool moreToCome() const { return moreToCome_; }
    // Paints whatever sequences sent with more to come left waiting. The
    // program's flush ends with it, and a context stops being current with
    // it: the caller may then read the drawing or paint over it.
    virtual void finishPainting();

    // What went wrong while executing, newest last (kept to a bounded number).
    const std::vector<std::string>& errors() const { return errors_; }
    std::size_t errorCount() const { return errorCount_; }
    void clearErrors();

    static DrawingContext* current();
    static void setCurrent(DrawingContext* context);

    // The longest sequence a context accepts.
    static constexpr std::size_t maxSequenceLength = 16u << 20;

protected:
    // One whole sequence as it arrived. By default it is checked and then
    // executed, or reported when malformed.
    virtual void acceptSequence(const std::uint8_t* bytes, std::size_t length);
    virtual void executeSequence(const BinaryObjectSequence& sequence);
    virtual void selectFont(std::string_view name, const std::array<float, 6>& matrix);
    void reportError(std::string message);

private:
    void take(const std::uint8_t* bytes, std::size_t length);
    void deliver();
    // Runs the whole sequences at the start of bytes; how many bytes they
    // took (all of them when the bytes are no sequence, after reporting it).
    std::size_t handOn(const std::uint8_t* bytes, std::size_t size);

    std::vector<std::uint8_t> pending_;
    std::vector<std::string> errors_;
    std::size_t errorCount_ = 0;
    bool focusFlipped_ = true;
    bool moreToCome_ = false;
};

// Makes a context current for a scope and puts the previous one back.
class CurrentContextScope {
public:
    explicit CurrentContextScope(DrawingContext* context);
    ~CurrentContextScope();
    CurrentContextScope(const CurrentContextScope&) = delete;
    CurrentContextScope& operator=(const CurrentContextScope&) = delete;

private:
    DrawingContext* previous_;
};

}  // namespace vorn
