#pragma once
// A fixed-metrics font provider that knows only some names, as a real one
// knows only the installed fonts, set as the current provider for the life
// of a test.

#include "engine/FixedFontProvider.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace vorn {

class KnownNamesProvider : public FixedFontProvider {
public:
    std::set<std::string> known = {"Helvetica",    "Helvetica-Bold",   "Helvetica-Oblique", "Helvetica-BoldOblique",
                                   "Times-Roman",  "Times-Bold",       "Times-Italic",      "Times-BoldItalic",
                                   "Courier",      "Courier-Bold",     "Zapf \xC3\xA9"};

    const FontHandle* fontNamed(const std::string& name, float size) override {
        if (!known.count(name)) return nullptr;
        return FixedFontProvider::fontNamed(name, size);
    }
};

struct FontFixture : ::testing::Test {
    KnownNamesProvider provider;
    FontFixture() { FontProvider::setCurrent(&provider); }
    ~FontFixture() override { FontProvider::setCurrent(nullptr); }
};

}  // namespace vorn
