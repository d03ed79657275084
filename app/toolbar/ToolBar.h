#pragma once
// A tool bar: a window of tabbed tool sets, one shelf (RyShelf2) per tab of
// its tab strip. The program has two, each made on first use and kept
// until the program ends: the personal one, read from and saved to the
// user's tool bar folder, and the default one shipped with the program,
// which takes drops like any other but is never saved.
//
// A set's name is its tab's title and the name of its file in the folder,
// so renames that would make a bad file name are refused, and a bad name
// read from a folder is replaced before it is used. A set whose file is
// missing or damaged opens with an empty shelf.
//
// The class operations work on the two shared tool bars; the instance
// operations on one.

#include "app/toolbar/ToolBarFolder.h"
#include "view/MgrObject.h"

#include <QRect>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QObject;
class QSize;
class QWidget;

namespace vorn {

class InspectorView;
class RyShelf2;
class ToolBarWindow;

class ToolBar : public MgrObject {
public:
    enum class Kind { personal, shipped };

    // The personal tool bar, from its folder when there is one, else new;
    // the default one, from the program's resources, else new.
    explicit ToolBar(Kind kind);
    ~ToolBar() override;
    ToolBar(const ToolBar&) = delete;
    ToolBar& operator=(const ToolBar&) = delete;

    // ---- The two shared tool bars -------------------------------------------
    // Make the tool bar on first use, then open it.
    static ToolBar& openPanelShared();
    static ToolBar& openDefaultShared();
    // Saves the personal tool bar when it was made in this run.
    static void saveShared();
    // Forward to the personal tool bar when it exists, never the default.
    static void addTabShared(QObject* sender);
    static void removeTabShared(QObject* sender);
    // Null until first opened.
    static ToolBar* personal();
    static ToolBar* shipped();
    // The program's end: both tool bars go and the set-name counter starts
    // again at 1, as a new run finds it.
    static void discardShared();
    // The counter new set names are made from ("Toolset<n>" after it grows).
    static int lastDefault();

    // ---- One tool bar ----------------------------------------------------------
    // Brings the window to the front.
    void openPanel();
    // A new set after the selected one, named from the counter, selected.
    void addTab(QObject* sender);
    // Removes the selected set, refusing the last one with an alert.
    void removeTab(QObject* sender);
    void selectSheet(int index) override;
    std::string nameRefusal(int index, const std::string& name) const override;
    // Writes the personal folder; the default tool bar writes nothing.
    ToolBarSaveResult save();
    void windowDidResize(const QSize& size);
    // The window is closing: "ToolBar" becomes "NO" in the user defaults.
    void windowShouldClose();

    Kind kind() const { return kind_; }
    QWidget* window() const;
    InspectorView& tabStrip() const { return *theView_; }
    int sheetIndex() const { return sheetIndex_; }
    int shelfCount() const { return static_cast<int>(tools_.size()); }
    RyShelf2& shelf(int index) const { return *tools_[static_cast<std::size_t>(index)]; }
    std::vector<std::string> names() const;
    // Where this tool bar was read from; none for a new one.
    const std::optional<std::filesystem::path>& folder() const { return folder_; }

private:
    void initFromFile(const ToolBarFolderContents& contents);
    void initNew();
    RyShelf2* makeShelf(ToolShelfGrid grid, const QRect& frame);
    void showSheet(int index);
    // Lays every shelf into the strip's content frame.
    void layShelves();

    Kind kind_;
    std::unique_ptr<ToolBarWindow> window_;
    InspectorView* theView_ = nullptr;
    std::uint32_t tabWidth_ = 0;
    int align_ = 0;
    int sheetIndex_ = 0;
    std::vector<RyShelf2*> tools_;
    std::optional<std::filesystem::path> folder_;
};

}  // namespace vorn
