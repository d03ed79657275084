/*
 * Lets engine tests watch what a sheet asks of its surroundings without a real workbook or view.
 * Announcements become one line of text each, appended in call order to a single list that tests
 * compare whole or count by prefix. Questions are answered from public fields and maps that the
 * test fills beforehand, and a lookup that finds nothing yields null or false. File reads go to a
 * list of their own, and clearing the notices leaves that list and the prepared answers as they
 * are.
 */
#pragma once
// A workbook stand-in behind a sheet's bridge that writes down every notice
// and hook call as a line of text and answers questions from what a test
// puts into it: display formats (the built-in table unless replaced), sheets
// and stores by key and by name, labels, a sheet read from a file, the stop
// answer.

#include "engine/Cells.h"
#include "engine/CellsInterface.h"
#include "engine/DisplayFormatTable.h"
#include "engine/ReferenceText.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

class RecordingCellsInterface : public CellsInterface {
public:
    std::vector<std::string> notices;
    bool recordEvaluationHooks = false;  // prepare/finished/beginRecalc flood the log

    std::uint16_t key = 0;
    std::string name;
    CellAddress current = makeAddress(0, 0);
    WorkbookMgr* book = nullptr;
    Cells* shownCells = nullptr;
    DisplayFormatTable formats;
    // The pointers in these maps are borrowed and nothing here deletes them, so a test must keep
    // the sheets and stores alive while a lookup may still return them. Each map is filled
    // separately: a sheet that must be found both by key and by name has to be entered in both.
    std::map<std::uint16_t, Sheet*> sheetsByKey;
    std::map<std::uint16_t, Cells*> storesByKey;
    std::map<std::uint16_t, std::string> namesByKey;
    std::map<std::string, Sheet*> sheetsByName;
    Sheet* sheetFromFile = nullptr;
    std::optional<std::string> nameFromFile;
    std::vector<std::string> fileReads;  // "sheet|book" of each readSheet
    int stopAnswer = 0;
    // What a view shows of the sheet; none for a sheet no view shows.
    std::optional<VRect> visible;
    // The workbook's labels by name: corners and the key of their sheet.
    struct LabelEntry {
        CellAddress first;
        CellAddress second;
        std::uint16_t key = 0;
    };
    std::map<std::string, LabelEntry> labels;

    RecordingCellsInterface() { DisplayFormatTable::fillBuiltIn(formats); }

    void sheetChanged() override { log("sheetChanged"); }
    void redrawAll() override { log("redrawAll"); }
    void redrawRect(const VRect& r) override { log("redrawRect " + rectText(r)); }
    void updateRect(const VRect& r) override { log("updateRect " + rectText(r)); }
    void redrawRange(CellAddress a, CellAddress b) override { log("redrawRange " + cellText(a) + " " + cellText(b)); }
    void updateLayers(int layers) override { log("updateLayers " + std::to_string(layers)); }
    void sheetChangedSize() override { log("sheetChangedSize"); }
    void setChanged(int flag) override { log("setChanged " + std::to_string(flag)); }

    std::uint16_t sheetKey() const override { return key; }
    const char* sheetName() const override { return name.c_str(); }
    CellAddress theCellAddress() const override { return current; }
    WorkbookMgr* getBook() override { return book; }
    Cells* getCells() override { return shownCells; }
    Sheet* getSheetForKey(std::uint16_t k) override { return find(sheetsByKey, k); }
    Cells* getCellsForKey(std::uint16_t k) override { return find(storesByKey, k); }
    // Replaces whatever the caller's list held. The stores come in ascending key order, because
    // the map is sorted by key.
    void workbookStores(std::vector<Cells*>& stores) override {
        stores.clear();
        for (const auto& [k, store] : storesByKey) stores.push_back(store);
    }
    // The returned text belongs to the map entry and stays valid only until that entry is changed
    // or removed.
    const char* getNameForKey(std::uint16_t k) override {
        const auto it = namesByKey.find(k);
        return it == namesByKey.end() ? nullptr : it->second.c_str();
    }
    Sheet* sheetWithName(const std::string& n) override { return find(sheetsByName, n); }
    // Gives the same prepared answer for whatever sheet and path are asked for. The name is
    // overwritten on each call, also with an empty optional, and the request is noted in fileReads
    // rather than in notices.
    Sheet* readSheet(const std::string& sheet, const std::string& bookPath, std::optional<std::string>& n) override {
        fileReads.push_back(sheet + "|" + bookPath);
        n = nameFromFile;
        return sheetFromFile;
    }
    bool saveWorkbook() override {
        log("saveWorkbook");
        return true;
    }
    bool printReport(const std::string& n) override {
        log("printReport " + n);
        return true;
    }
    bool printRange(CellAddress first, CellAddress last) override {
        log("printRange " + cellText(first) + " " + cellText(last));
        return true;
    }
    // Leaves the caller's rectangle untouched when no visible area was set.
    bool visibleRect(VRect& rect) override {
        if (visible) rect = *visible;
        return visible.has_value();
    }
    // A second label of the same name replaces the first. The last argument is neither stored nor
    // logged.
    void addLabel(const std::string& n, CellAddress first, CellAddress second, std::uint16_t k, int) override {
        labels[n] = {first, second, k};
    }
    // Writes the three results only when the name is known, so a failed search leaves the caller's
    // values alone.
    bool findLabel(const std::string& n, CellAddress& first, CellAddress& second, std::uint16_t& k) override {
        const auto it = labels.find(n);
        if (it == labels.end()) return false;
        first = it->second.first;
        second = it->second.second;
        k = it->second.key;
        return true;
    }
    const char* patternAtIndex(int code) const override { return formats.patternAtIndex(code); }
    const char* nameAtIndex(int code) const override { return formats.nameAtIndex(code); }
    const DisplayFormatter* formatterAtIndex(int code) const override { return formats.formatterAtIndex(code); }

    void cellsMoved(CellAddress a, CellAddress b, int dr, int dc) override {
        log("cellsMoved " + cellText(a) + " " + cellText(b) + " " + std::to_string(dr) + " " + std::to_string(dc));
    }
    void rangeGrown(CellAddress a, CellAddress b) override { log("rangeGrown " + cellText(a) + " " + cellText(b)); }
    void prepareExecuteRpn() override { hook("prepareExecuteRpn"); }
    void finishedExecuteRpn() override { hook("finishedExecuteRpn"); }
    void beginRecalc() override { hook("beginRecalc"); }
    // A null text is logged as the bare prefix, since building a string from null is undefined.
    void showProgress(const char* text) override { log(std::string("showProgress ") + (text ? text : "")); }
    int shouldStop() override { return stopAnswer; }
    void noteCommand(int code, const CellAddress* addresses, int count) override {
        std::string line = "noteCommand " + std::to_string(code);
        // With null addresses only the code is logged whatever the count, for example "noteCommand
        // 4"; with A1 and B2 the line becomes "noteCommand 4 A1 B2".
        for (int i = 0; addresses && i < count; ++i) line += " " + cellText(addresses[i]);
        log(line);
    }

    // How many notices begin with the text.
    int count(const std::string& prefix) const {
        // Searching backwards from position 0 can match only at the start of the line. Longer
        // names count too: "sheetChanged" also matches a "sheetChangedSize" line.
        return static_cast<int>(std::count_if(notices.begin(), notices.end(),
                                              [&](const std::string& n) { return n.rfind(prefix, 0) == 0; }));
    }
    void clear() { notices.clear(); }

    static std::string cellText(CellAddress a) {
        std::string text;
        adToStr(a, text);
        return text;
    }
    static std::string rectText(const VRect& r) {
        char text[96];
        // %g keeps six significant digits, so coordinates that differ only beyond that give the
        // same line.
        std::snprintf(text, sizeof text, "%g %g %g %g", r.x, r.y, r.width, r.height);
        return text;
    }

private:
    void log(std::string line) { notices.push_back(std::move(line)); }
    void hook(const char* what) {
        if (recordEvaluationHooks) log(what);
    }
    template <class Map, class Key>
    static typename Map::mapped_type find(const Map& map, const Key& k) {
        // Searches without inserting, unlike operator[], so asking for an unknown key leaves the
        // test's map unchanged. The null result limits this helper to maps of pointers, which is
        // why names have their own lookup.
        const auto it = map.find(k);
        return it == map.end() ? nullptr : it->second;
    }
};

}  // namespace vorn
