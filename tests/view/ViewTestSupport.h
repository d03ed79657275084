#pragma once
// Helpers of the view tests: the application object, a fixture with fresh
// drawing objects over a recording context and the fixed font provider, and
// sequences written out as tokens: reals as numbers, integers with a
// trailing "i", strings in parentheses, arrays in brackets, operators by
// name and names given by text with a leading "~".

#include "engine/FixedFontProvider.h"
#include "platform/dps/RecordingContext.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vorn {

std::string sequenceText(const std::vector<std::uint8_t>& bytes);
// Every sequence recorded, each as its tokens.
std::vector<std::string> recordedSequences(const RecordingContext& context);

class DrawingFixture : public ::testing::Test {
protected:
    DrawingFixture();
    ~DrawingFixture() override;

    const FontHandle* font(float size) { return fonts.fontNamed("Helvetica", size); }
    std::vector<std::string> sent() const { return recordedSequences(recording); }

    FixedFontProvider fonts;
    RecordingContext recording{true};
};

}  // namespace vorn
