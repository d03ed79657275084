/*
 * Keeps one process-wide pointer to the chosen provider without owning it, so a provider has to be
 * replaced or cleared here before it is destroyed.
 */
#include "engine/FontProvider.h"

#include "engine/FixedFontProvider.h"

namespace vorn {

namespace {

FontProvider* chosenProvider = nullptr;

FontProvider& builtInProvider() {
    static FixedFontProvider provider;
    return provider;
}

} // namespace

FontProvider& FontProvider::current() {
    return chosenProvider ? *chosenProvider : builtInProvider();
}

void FontProvider::setCurrent(FontProvider* provider) { chosenProvider = provider; }

}  // namespace vorn
