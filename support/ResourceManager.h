#pragma once
// The one place where the program's fixed resources are looked up by
// number: the icon and help text of every command id, the custom cursors,
// and the built-in display formats every new workbook starts with. It also
// answers a string by key from the "Strings" table.
//
// One shared instance serves the program (ResourceManager::shared(), made
// on first use over the resource folder beside the program). While it
// lives it is the source of a new workbook's display-format table. Icons
// and cursors are read from disk once and kept for the life of the
// instance, because tool bars and matrices ask for them on every redraw.
//
// Spread over:
//   ResourceManager.cpp                icons, help texts, cursors and strings
//   ResourceManagerDisplayFormats.cpp  the display formats new workbooks start
//                                      with, from the resources or else the
//                                      engine's built-in list

#include "engine/DisplayFormatTable.h"

#include <QCursor>
#include <QImage>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

class ResourceManager {
public:
    // The shared instance, made on first use.
    static ResourceManager& shared();

    // An instance over a resource folder of its own (none: no resources,
    // so every list is the built-in one and no image exists).
    explicit ResourceManager(std::optional<std::filesystem::path> resourceDirectory);
    ~ResourceManager();
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    int numIcons() const { return numIcons_; }

    // The icon of the command whose id is the low 16 bits of command (so a
    // command type word with its flag bits can be passed as it is). Read on
    // first request and kept: later requests answer the same object. Null
    // for id 0, ids without a row and a missing or unreadable image file.
    const QImage* getIcon(unsigned command);
    // The help text of the command (low 16 bits, as getIcon); null for ids
    // outside 1..231 and for a row without text.
    const char* getHelp(unsigned command) const;
    // The cursor of id 0..5, made on first request from its 16 by 16 image
    // with the row's hot spot and kept. Null for another id or a missing
    // image (the caller then keeps its ordinary cursor).
    const QCursor* getCursor(int cursor);
    // An image of the resources by name ("blankIcon.tiff"), read on first
    // request and kept; null when it is missing or does not decode.
    const QImage* getImage(const std::string& name);

    // The text of key in the "Strings" table; the key itself when the table
    // lacks it.
    std::string getString(const std::string& key) const;

    // Built-in display formats: the patterns and names, one slot each. The
    // two lists always have the same length.
    const std::vector<std::string>& displayFormats() const { return displayFormats_; }
    const std::vector<std::string>& displayFormatNames() const { return displayFormatNames_; }
    // Replaces the pattern at slot (launch puts the user's date, time and
    // currency patterns at 15, 20 and 31); a slot outside the list is ignored.
    void replaceFormat(int slot, const std::string& pattern);
    // Appends every built-in display format, with its formatter, to a
    // workbook's table.
    void getDefaultDisplayFormat(DisplayFormatTable& table) const;

private:
    void loadDisplayFormats();

    int numIcons_;
    std::optional<std::filesystem::path> directory_;
    std::vector<std::string> displayFormats_;
    std::vector<std::string> displayFormatNames_;
    std::map<std::string, std::string> strings_;

    struct CachedImage {
        bool tried = false;
        std::unique_ptr<QImage> image;
    };
    struct CachedCursor {
        bool tried = false;
        std::unique_ptr<QCursor> cursor;
    };
    std::vector<CachedImage> icons_;
    std::vector<CachedCursor> cursors_;
    std::map<std::string, CachedImage> images_;
};

}  // namespace vorn
