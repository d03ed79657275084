#pragma once
// A context that keeps everything it is sent, in order, for tests: whole
// binary object sequences byte for byte, PostScript text, fonts set directly
// and instance-drawing calls. It draws nothing.

#include "platform/dps/DrawingContext.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vorn {

class RecordingContext : public DrawingContext {
public:
    enum class Kind { Sequence, PostScript, Font, Instance };
    struct Entry {
        Kind kind;
        std::vector<std::uint8_t> bytes; // a sequence
        std::string text;                // PostScript text, a font's name, an instance call
        std::array<float, 6> matrix{};   // a font's matrix
    };

    explicit RecordingContext(bool drawsToScreen = true) : screen_(drawsToScreen) {}

    bool isDrawingToScreen() const override { return screen_; }
    void setDrawingToScreen(bool screen) { screen_ = screen; }

    void writePostScript(std::string_view text) override;
    void setInstance(bool on) override;
    void hideInstance(float x, float y, float width, float height) override;
    void newInstance() override;

    const std::vector<Entry>& entries() const { return entries_; }
    std::vector<const Entry*> sequences() const;
    void clear() { entries_.clear(); }

protected:
    void acceptSequence(const std::uint8_t* bytes, std::size_t length) override;
    void selectFont(std::string_view name, const std::array<float, 6>& matrix) override;

private:
    bool screen_;
    std::vector<Entry> entries_;
};

}  // namespace vorn
