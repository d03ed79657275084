#pragma once
// A workbook's display-format table: three parallel lists, position i of
// each belonging to display format number i (the number a cell format
// stores): the pattern, the name, and the formatter made from them. The
// workbook controller keeps one per workbook; a sheet that belongs to no
// workbook shows its cells through the built-in table.

#include "engine/DisplayFormatter.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vorn {

class DisplayFormatTable {
public:
    // Appends a display format and its formatter.
    void append(const std::string& pattern, const std::string& name);
    // Appends a display format whose kind is given rather than taken from its
    // name, as a workbook file stores it.
    void append(const std::string& pattern, const std::string& name, bool numberFormat);
    // Empties all three lists.
    void clear();
    // The number formatter at a position, null for a date formatter or a
    // position outside the table; its separators may be changed.
    VornNumberFormatter* numberFormatterAt(int position);

    // None (null) for a position that is negative or not below the count.
    const char* patternAtIndex(int position) const;
    const char* nameAtIndex(int position) const;
    const DisplayFormatter* formatterAtIndex(int position) const;

    // The pattern at a position inside the table becomes text; the formatter
    // is not rebuilt until updateFormats. A position outside is ignored.
    void replacePattern(int position, const std::string& text);
    // Rebuilds every formatter from its pattern and name.
    void updateFormats();

    int count() const { return static_cast<int>(patterns_.size()); }

    // The built-in display formats: patterns, names and formatters, as
    // shipped.
    static void fillBuiltIn(DisplayFormatTable& table);
    // One shared table of the built-in formats, made on first use, whose
    // date, time and currency slots hold the engine's user patterns as they
    // stand, as a new workbook's table has them: a cell shows the same
    // through it as through its workbook's.
    static const DisplayFormatTable& builtIn();

    // What a new workbook's table starts with: the formats the installed
    // source appends (the application's resource manager, whose list may
    // come from the program's resources and carries the user's date, time
    // and currency patterns), or the built-in formats with the engine's
    // date, time and currency patterns in their slots while none is
    // installed. An empty source removes it.
    using DefaultsSource = std::function<void(DisplayFormatTable&)>;
    static void setDefaultsSource(DefaultsSource source);
    static void fillDefaults(DisplayFormatTable& table);

private:
    // The user's date, time and currency patterns into their slots of the
    // built-in formats that start at position first.
    void takeUserPatterns(int first);

    std::vector<std::string> patterns_;
    std::vector<std::string> names_;
    std::vector<std::unique_ptr<DisplayFormatter>> formatters_;
};

}  // namespace vorn
