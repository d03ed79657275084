#pragma once
// A panel's place on screen, kept in the user defaults under
// "WindowFrame <name>" as "x y width height", so it opens where the user
// left it. A missing or damaged entry gives none.

#include <QRect>

#include <optional>
#include <string>

class QWidget;

namespace vorn {

std::optional<QRect> savedPanelFrame(const std::string& name);
void savePanelFrame(const std::string& name, const QRect& frame);

// Places the panel at its saved frame, if any, and keeps the frame each
// time the user moves or resizes it while it is shown.
void keepPanelFrame(QWidget* panel, const std::string& name);

}  // namespace vorn
