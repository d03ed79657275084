/*
 * Answers icons, help texts, cursors, named images and strings, reading image files on demand.
 * Each cache entry records that a load was tried as well as its result, so a missing file is
 * looked for once and is null from then on. Strings and display formats are loaded in the
 * constructor instead.
 */
#include "support/ResourceManager.h"

#include "support/CommandResourceTable.h"
#include "support/CursorResourceTable.h"
#include "support/ImageResource.h"
#include "support/ResourceStrings.h"
#include "platform/kit/ResourceLocator.h"

#include <QPixmap>

#include <cstddef>

namespace vorn {

ResourceManager& ResourceManager::shared() {
    // A function-local static is initialised once, even when first calls come from several
    // threads, so the defaults source is registered a single time.
    static ResourceManager* instance = [] {
        // Lives until the process ends, as every window may hold its icons.
        auto* made = new ResourceManager(resourceDirectory());
        // The lambda holds a plain pointer, which stays valid because the shared instance is never
        // deleted.
        DisplayFormatTable::setDefaultsSource(
            [made](DisplayFormatTable& table) { made->getDefaultDisplayFormat(table); });
        return made;
    }();
    return *instance;
}

ResourceManager::ResourceManager(std::optional<std::filesystem::path> resourceDirectory)
    : numIcons_(kNumIcons),
      directory_(std::move(resourceDirectory)),
      icons_(static_cast<std::size_t>(kNumIcons)),
      cursors_(static_cast<std::size_t>(kNumCursors)) {
    // Reads directory_, so it must run after the member initialisers.
    loadDisplayFormats();
    strings_ = readStringTable(directory_, "Strings");
}

ResourceManager::~ResourceManager() = default;

const QImage* ResourceManager::getIcon(unsigned command) {
    // Bits above the low 16 are dropped: 0x20005 gives id 5.
    const int id = static_cast<int>(command & 0xffffu);
    const CommandResource* row = commandResource(id);
    if (!row) return nullptr;
    // The index is not checked here: each id that has a row must be below kNumIcons, the size of
    // icons_.
    CachedImage& cached = icons_[static_cast<std::size_t>(id)];
    if (!cached.tried) {
        cached.tried = true;
        QImage image = loadImageResource(directory_, row->iconFile);
        if (!image.isNull()) cached.image = std::make_unique<QImage>(std::move(image));
    }
    return cached.image.get();
}

const char* ResourceManager::getHelp(unsigned command) const {
    const CommandResource* row = commandResource(static_cast<int>(command & 0xffffu));
    return row ? row->helpText : nullptr;
}

const QCursor* ResourceManager::getCursor(int cursor) {
    const CursorResource* row = cursorResource(cursor);
    if (!row) return nullptr;
    CachedCursor& cached = cursors_[static_cast<std::size_t>(cursor)];
    if (!cached.tried) {
        cached.tried = true;
        const QImage image = loadImageResource(directory_, row->imageFile);
        if (!image.isNull()) {
            // The hot spot is given in points of a 16 by 16 image, so a file of another size is
            // scaled to match it.
            const QPixmap pixmap = QPixmap::fromImage(image.scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
            cached.cursor = std::make_unique<QCursor>(pixmap, row->hotSpotX, row->hotSpotY);
        }
    }
    return cached.cursor.get();
}

std::string ResourceManager::getString(const std::string& key) const {
    const auto found = strings_.find(key);
    return found != strings_.end() ? found->second : key;
}

const QImage* ResourceManager::getImage(const std::string& name) {
    // Adds an entry even for a name without a file, so that the failed load is remembered too.
    CachedImage& slot = images_[name];
    if (!slot.tried) {
        slot.tried = true;
        QImage image = loadImageResource(directory_, name);
        if (!image.isNull()) slot.image = std::make_unique<QImage>(std::move(image));
    }
    return slot.image.get();
}

}  // namespace vorn
