#pragma once
// The font provider of the program: PostScript names map to the installed
// faces ("Helvetica" to Liberation Sans, "Times-Roman" to Liberation Serif,
// "Courier" to Liberation Mono, with their variants) and widths come from the
// face's design advances at the size, so they match what the drawing
// contexts draw. Needs a QGuiApplication.

#include "engine/FontProvider.h"

#include <map>
#include <memory>
#include <string>
#include <utility>

namespace vorn {

class QtFontProvider : public FontProvider {
public:
    QtFontProvider();
    ~QtFontProvider() override;

    const FontHandle* fontNamed(const std::string& name, float size) override;
    const FontHandle* userFont(float size) override;

    void setUserFontName(std::string name) { userFontName_ = std::move(name); }

private:
    class Handle;
    std::map<std::pair<std::string, float>, std::unique_ptr<Handle>> handles_;
    std::string userFontName_ = "Helvetica";
};

}  // namespace vorn
