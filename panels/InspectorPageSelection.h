#pragma once
// How a workbook's inspector command starts, before the page is told its
// sheet: the page's button of the inspector row goes on (alone), and the
// cell format panel stops filling the shared window. The Cell Format
// Inspector's own command presses its button without the second step.

#include <cstdint>

namespace vorn {

constexpr std::uint32_t kSheetInspectorTag = 0x01000062u;
constexpr std::uint32_t kLabelInspectorTag = 0x01000035u;

void selectInspectorPage(std::uint32_t tag);

}  // namespace vorn
