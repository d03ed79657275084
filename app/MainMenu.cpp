/*
 * Builds the menu items once from a static table and wires each to a dispatcher. The constructor
 * turns the table rows into actions grouped by menu, and makeMenuBar then lays those same actions
 * out in a new bar whenever a window asks for one. A chosen item passes its command name and
 * itself to the dispatcher, and the receiver can read the operand from the item's "tag" property.
 * The display-format submenu is the exception: its items are made anew from a callback each time
 * it opens. Enabling depends on the front-workbook flag, which setHasFrontWorkbook must raise
 * before Undo or Redo can be enabled.
 */
#include "app/MainMenu.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QObject>

#include <algorithm>
#include <array>

namespace vorn {

namespace {

// One row of the menu table: an item, a separator or the display-format submenu. The last two
// fields have defaults, so a row that needs neither an operand nor a submenu can stop after
// needsWorkbook.
struct MenuEntry {
    // Must match one of kMenuTitles exactly, the "&" included. The constructor skips a row whose
    // menu it does not find.
    const char* menu;
    const char* title;  // null: a separator
    // Null in a separator row, so the constructor deals with separators before it reads this.
    const char* command;
    QKeySequence shortcut;
    // Puts the item among those that setHasFrontWorkbook turns on and off. An item without it
    // stays enabled when no workbook is in front.
    bool needsWorkbook;
    int operand = 0;  // the command's operand, sent in bits 16-23 of the item's tag
    // The submenu of the menu that holds the item, if any.
    const char* submenu = nullptr;
};

// The entry that stands for the display-format submenu.
const char* const kDisplayFormatSubmenu = "rangeDisplayFormat:";

// The order here is the order of the menus in the bar, whatever the order of the table's rows.
const char* const kMenuTitles[] = {"&File", "&Edit", "F&ormat", "&Sheet", "&Data", "&Tools", "&Window", "&Help"};

// The menu, in order. Commands the program does not perform yet have no
// item; a menu that ends up empty stays out of the bar.
const std::vector<MenuEntry>& menuEntries() {
    // Built on the first call and kept until the program ends. Within a menu the rows appear in
    // this order. Rows of one submenu must stand together: makeMenuBar starts a new submenu
    // whenever the title changes or a plain row or separator comes between, so a stray row would
    // split a submenu into two of the same name. Several rows may share a command when their
    // operands differ, as "bestSize:" does with 1 for rows and 0 for columns.
    static const std::vector<MenuEntry> entries = {
        {"&File", "&New", "newDocument:", QKeySequence::New, false},
        {"&File", "&Open...", "open:", QKeySequence::Open, false},
        {"&File", nullptr, nullptr, {}, false},
        {"&File", "&Save", "save:", QKeySequence::Save, true},
        {"&File", "Save &As...", "saveAs:", QKeySequence(QStringLiteral("Ctrl+Shift+S")), true},
        {"&File", "&Revert to Saved", "revertToSaved:", {}, true},
        {"&File", nullptr, nullptr, {}, false},
        {"&File", "&Import...", "importTabText:", {}, false},
        {"&File", "&Export...", "exportTabText:", {}, true},
        {"&File", nullptr, nullptr, {}, false},
        {"&File", "Print Pre&view...", "doPreviewReport:", {}, true},
        {"&File", "&Print...", "print:", QKeySequence::Print, true},
        {"&File", nullptr, nullptr, {}, false},
        {"&File", "&Close", "close:", QKeySequence(QStringLiteral("Ctrl+W")), true},
        {"&File", nullptr, nullptr, {}, false},
        {"&File", "&Quit", "terminate:", QKeySequence(QStringLiteral("Ctrl+Q")), false},

        {"&Edit", "&Undo", "undo:", QKeySequence(QStringLiteral("Ctrl+Z")), true},
        {"&Edit", "&Redo", "redo:", QKeySequence(QStringLiteral("Ctrl+Shift+Z")), true},
        {"&Edit", nullptr, nullptr, {}, false},
        {"&Edit", "Cu&t", "cut:", QKeySequence(QStringLiteral("Ctrl+X")), true},
        {"&Edit", "&Copy", "copy:", QKeySequence(QStringLiteral("Ctrl+C")), true},
        {"&Edit", "&Paste", "paste:", QKeySequence(QStringLiteral("Ctrl+V")), true},
        // No key: Delete belongs to the sheet and the entry field.
        {"&Edit", "Cl&ear", "clear:", {}, true},
        {"&Edit", "&Values", "pasteValue:", {}, true, 0, "Paste &Special"},
        {"&Edit", "&Formats", "pasteFormat:", {}, true, 0, "Paste &Special"},
        {"&Edit", "&Add", "pasteAdd:", {}, true, 0, "Paste &Special"},
        {"&Edit", "&Subtract", "pasteAdd:", {}, true, 1, "Paste &Special"},
        {"&Edit", "&Multiply", "pasteAdd:", {}, true, 2, "Paste &Special"},
        {"&Edit", "&Divide", "pasteAdd:", {}, true, 3, "Paste &Special"},
        {"&Edit", "&Numbers", "clearNumericInput:", {}, true, 0, "Clear Specia&l"},
        {"&Edit", "S&trings", "clearStringInput:", {}, true, 0, "Clear Specia&l"},
        {"&Edit", "&Data", "clearData:", {}, true, 0, "Clear Specia&l"},
        {"&Edit", "&Formats", "clearFormat:", {}, true, 0, "Clear Specia&l"},
        {"&Edit", "Formula &Values", "clearFormulaValues:", {}, true, 0, "Clear Specia&l"},
        {"&Edit", nullptr, nullptr, {}, false},
        {"&Edit", "&Insert", "insertCells:", {}, true},
        {"&Edit", "&Delete", "deleteCells:", {}, true},
        {"&Edit", "Copy Ri&ght", "copyRight:", {}, true},
        {"&Edit", "Copy Do&wn", "copyDown:", {}, true},
        {"&Edit", nullptr, nullptr, {}, false},
        {"&Edit", "Select &All", "selectAll:", QKeySequence(QStringLiteral("Ctrl+A")), true},
        {"&Edit", nullptr, nullptr, {}, false},
        {"&Edit", "&Find...", "openFindPanel:", QKeySequence(QStringLiteral("Ctrl+F")), false},
        {"&Edit", "Find &Next", "findNext:", QKeySequence(QStringLiteral("Ctrl+G")), true},
        {"&Edit", "Find Pre&vious", "findPrevious:", QKeySequence(QStringLiteral("Ctrl+Shift+G")), true},

        {"F&ormat", "&Font...", "fontPanel:", QKeySequence(QStringLiteral("Ctrl+T")), true},
        {"F&ormat", "Color Panel...", "orderFrontColorPanel:", {}, true},
        {"F&ormat", "Cell Forma&t Inspector", "cellStyleInspector:", {}, true},
        {"F&ormat", "Border Inspector", "cellBorderInspector:", {}, true},
        {"F&ormat", "&Bold", "styleFontRange:", QKeySequence(QStringLiteral("Ctrl+B")), true, 1},
        {"F&ormat", "&Italic", "styleFontRange:", QKeySequence(QStringLiteral("Ctrl+I")), true, 2},
        {"F&ormat", "&Plain", "styleFontRange:", {}, true, 3},
        {"F&ormat", "&Larger", "styleFontRange:", QKeySequence(QStringLiteral("Ctrl++")), true, 4},
        {"F&ormat", "&Smaller", "styleFontRange:", QKeySequence(QStringLiteral("Ctrl+-")), true, 5},
        {"F&ormat", "&Underline", "setUnderline:", QKeySequence(QStringLiteral("Ctrl+U")), true},
        {"F&ormat", nullptr, nullptr, {}, false},
        {"F&ormat", "Align L&eft", "alignRange:", {}, true, 0},
        {"F&ormat", "Align &Center", "alignRange:", {}, true, 1},
        {"F&ormat", "Align &Right", "alignRange:", {}, true, 2},
        {"F&ormat", "&General Alignment", "alignRange:", {}, true, 3},
        {"F&ormat", "Repeat", "alignRange:", {}, true, 4},
        {"F&ormat", "&Word Wrap", "alignRange:", {}, true, 5},
        {"F&ormat", nullptr, nullptr, {}, false},
        // The display formats come from the front workbook's table: the
        // submenu is filled as it opens.
        {"F&ormat", "&Display Format", kDisplayFormatSubmenu, {}, true},
        {"F&ormat", "&Make Default Format", "setToDefaults:", {}, true},
        {"F&ormat", nullptr, nullptr, {}, false},
        {"F&ormat", "&No Border", "noBorder:", {}, true},
        {"F&ormat", "T&hin Border", "thinBorder:", {}, true},
        {"F&ormat", "Thic&k Border", "thickBorder:", {}, true},
        {"F&ormat", nullptr, nullptr, {}, false},
        {"F&ormat", "Best Fit Rows", "bestSize:", {}, true, 1},
        {"F&ormat", "Best Fit Columns", "bestSize:", {}, true, 0},
        {"F&ormat", "Reset Row Heights", "resetRowSize:", {}, true},
        {"F&ormat", "Reset Column Widths", "resetColumnSize:", {}, true},
        {"F&ormat", "Hide Rows", "hideStuff:", {}, true, 1},
        {"F&ormat", "Hide Columns", "hideStuff:", {}, true, 0},
        {"F&ormat", "Show Rows", "showStuff:", {}, true, 1},
        {"F&ormat", "Show Columns", "showStuff:", {}, true, 0},
        {"F&ormat", nullptr, nullptr, {}, false},
        {"F&ormat", "Rep&ort...", "reportSetup:", {}, true},
        {"F&ormat", "P&age Setup...", "runPageLayout:", {}, true},
        {"F&ormat", "&Upper Case", "convertCase:", {}, true, 0, "Con&vert Case"},
        {"F&ormat", "&Lower Case", "convertCase:", {}, true, 1, "Con&vert Case"},
        {"F&ormat", "&Title Case", "convertCase:", {}, true, 2, "Con&vert Case"},

        {"&Sheet", "&Add Sheet", "addSheet:", {}, true},
        {"&Sheet", "&Remove Sheet", "removeSheet:", {}, true},
        {"&Sheet", nullptr, nullptr, {}, false},
        // Page moves: the operand is the direction, 4 the home cell.
        {"&Sheet", "Page &Left", "movePage:", {}, true, 0},
        {"&Sheet", "Page R&ight", "movePage:", {}, true, 1},
        {"&Sheet", "Page &Up", "movePage:", {}, true, 2},
        {"&Sheet", "Page &Down", "movePage:", {}, true, 3},
        {"&Sheet", "&Home", "movePage:", {}, true, 4},
        {"&Sheet", "&Go to Cell...", "gotoCell:", {}, true},
        {"&Sheet", nullptr, nullptr, {}, false},
        {"&Sheet", "Set Row &Break", "setBreaks:", {}, true, 1},
        {"&Sheet", "Set Column Break", "setBreaks:", {}, true, 0},
        {"&Sheet", "Clear Row Breaks", "clearBreaks:", {}, true, 1},
        {"&Sheet", "Clear Column Breaks", "clearBreaks:", {}, true, 0},

        {"&Data", "S&ort...", "sortRange:", {}, true},
        {"&Data", nullptr, nullptr, {}, false},
        {"&Data", "Fill &Smart", "fillSmart:", {}, true, 0},
        {"&Data", "Fill Smart &Down", "fillSmart:", {}, true, 1},
        {"&Data", "Fill Smart &Right", "fillSmart:", {}, true, 2},
        {"&Data", "Fill &With Cell", "fillWithCell:", {}, true},
        {"&Data", "&Blank Cell", "blankCell:", {}, true},
        {"&Data", "&Transpose", "transpose:", {}, true},
        {"&Data", "Formulas to &Values", "convertFormulaToValue:", {}, true, 0, "Con&vert"},
        {"&Data", "&Numbers to Strings", "convertNumStr:", {}, true, 0, "Con&vert"},
        {"&Data", "&Strings to Numbers", "convertNumStr:", {}, true, 1, "Con&vert"},
        {"&Data", nullptr, nullptr, {}, false},
        {"&Data", "Smart &Formula", "autosum:", {}, true, 0},
        {"&Data", nullptr, nullptr, {}, false},
        {"&Data", "Insert &Label Table", "insertLabelTable:", {}, true},
        {"&Data", "&Make Labels", "createLabelRange:", {}, true, 0},
        {"&Data", nullptr, nullptr, {}, false},
        {"&Data", "Re&gression", "doRegression:", {}, true},
        {"&Data", "&Invert Matrix", "invertMatrix:", {}, true},
        {"&Data", nullptr, nullptr, {}, false},
        {"&Data", "&Query Inspector...", "queryInspector:", {}, true},
        {"&Data", "&Extract Inspector...", "extractInspector:", {}, true},
        {"&Data", "S&cenario Inspector...", "scenarioInspector:", {}, true},

        {"&Tools", "&Recalculate", "doRecalc:", {}, true},
        {"&Tools", "Recalculate R&ange", "recalcRange:", {}, true},
        {"&Tools", nullptr, nullptr, {}, false},
        {"&Tools", "Open &Inspectors", "startInspector:", {}, true},
        {"&Tools", "&Label Inspector", "labelInspector:", {}, true},
        {"&Tools", "&Sheet Inspector", "globalFormatInspector:", {}, true},
        {"&Tools", "&Chart Inspector", "graphInspector:", {}, true},
        {"&Tools", "La&yer Inspector", "layerInspector:", {}, true},
        {"&Tools", "C&hart Types...", "selectGraph:", {}, true},
        {"&Tools", nullptr, nullptr, {}, false},
        {"&Tools", "Scatter Chart", "createBarGraph:", {}, true, 2, "Ne&w Chart"},
        {"&Tools", "Column Chart", "createBarGraph:", {}, true, 3, "Ne&w Chart"},
        {"&Tools", "Bar Chart", "createBarGraph:", {}, true, 4, "Ne&w Chart"},
        {"&Tools", "Pie Chart", "createBarGraph:", {}, true, 5, "Ne&w Chart"},
        {"&Tools", "Stacked Column Chart", "createBarGraph:", {}, true, 6, "Ne&w Chart"},
        {"&Tools", "Stacked Bar Chart", "createBarGraph:", {}, true, 7, "Ne&w Chart"},
        {"&Tools", "Area Chart", "createBarGraph:", {}, true, 8, "Ne&w Chart"},
        {"&Tools", "Closed High-Low Chart", "createBarGraph:", {}, true, 9, "Ne&w Chart"},
        {"&Tools", "High-Low Chart", "createBarGraph:", {}, true, 10, "Ne&w Chart"},
        {"&Tools", "X-Y Chart", "createBarGraph:", {}, true, 11, "Ne&w Chart"},
        {"&Tools", "3D Column Chart", "createBarGraph:", {}, true, 12, "Ne&w Chart"},
        {"&Tools", "Ribbon Chart", "createBarGraph:", {}, true, 13, "Ne&w Chart"},
        {"&Tools", "Pyramid Chart", "createBarGraph:", {}, true, 14, "Ne&w Chart"},
        {"&Tools", "3D Area Chart", "createBarGraph:", {}, true, 15, "Ne&w Chart"},
        {"&Tools", "Bri&ng to Front", "bringToFront:", {}, true},
        {"&Tools", "Send to Bac&k", "sendToBack:", {}, true},
        {"&Tools", nullptr, nullptr, {}, false},
        {"&Tools", "&Formula Builder", "formulaBuilder:", {}, true},
        {"&Tools", nullptr, nullptr, {}, false},
        {"&Tools", "&Preferences...", "doPrefs:", {}, false},
        {"&Tools", nullptr, nullptr, {}, false},
        {"&Tools", "&Trace Macros", "traceMacros:", {}, false},
        {"&Tools", nullptr, nullptr, {}, false},
        {"&Tools", "Tool &Bar", "toolbar:", {}, false},
        {"&Tools", "&Default Tool Bar", "defaultToolbar:", {}, false},
        {"&Tools", "Add Tool Sh&elf", "addToolShelf:", {}, false},
        {"&Tools", "Remo&ve Tool Shelf", "removeToolShelf:", {}, false},

        {"&Window", "&New Window", "anotherWindow:", {}, true},
        {"&Window", nullptr, nullptr, {}, false},
        {"&Window", "Hide &Button Bar", "retile:", {}, true},
        {"&Window", "Show/Hide R&ulers", "showHideRulers:", {}, true},
        {"&Window", "Re&draw", "redrawAll:", {}, true},

        {"&Help", "&About Vorn", "doInfoPanel:", {}, false},
    };
    return entries;
}

}  // namespace

// What makeMenuBar needs to lay out one menu. The two vectors run in parallel and must keep the
// same length. The action pointers are borrowed: ordinary items belong to owner_, and the
// display-format entry belongs to its QMenu.
struct MainMenu::Menu {
    QString title;
    std::vector<QAction*> entries;  // null: a separator
    std::vector<QString> submenus;  // beside each entry: empty, or the submenu it goes in
};

// Makes the items without showing anything; windows get their bars later from makeMenuBar. A
// QApplication must exist by now, since the display-format submenu is a widget. An empty
// dispatcher is allowed, and choosing an item then does nothing.
MainMenu::MainMenu(Dispatcher dispatcher) : dispatcher_(std::move(dispatcher)), owner_(std::make_unique<QObject>()) {
    // All the menus are added before the rows are read, because the loop below keeps a pointer
    // into menus_ that a later push_back could invalidate.
    for (const char* title : kMenuTitles) menus_.push_back(Menu{QString::fromUtf8(title), {}, {}});
    for (const MenuEntry& entry : menuEntries()) {
        Menu* menu = nullptr;
        for (Menu& candidate : menus_)
            if (candidate.title == QString::fromUtf8(entry.menu)) menu = &candidate;
        if (!menu) continue;
        // Pushed ahead of the separator and submenu branches, so that each path through the loop
        // adds one element to both vectors. makeMenuBar reads them with one index and would go out
        // of step otherwise.
        menu->submenus.push_back(entry.submenu ? QString::fromUtf8(entry.submenu) : QString());
        if (!entry.title) {
            menu->entries.push_back(nullptr);
            continue;
        }
        // This compares addresses, not text. It holds because the table row uses the constant
        // itself; a row that spelled out the same string could miss this branch and become an
        // ordinary item.
        if (entry.command == kDisplayFormatSubmenu) {
            displayFormatMenu_ = std::make_unique<QMenu>(QString::fromUtf8(entry.title));
            QMenu* submenu = displayFormatMenu_.get();
            // The list is fetched at each opening, so it follows the workbook that is in front at
            // that moment. Until the first opening, or a direct call of refreshDisplayFormats, the
            // submenu has no items.
            QObject::connect(submenu, &QMenu::aboutToShow, submenu, [this] { refreshDisplayFormats(); });
            QAction* item = submenu->menuAction();
            // The submenu is represented by its menu action, which can be placed and disabled like
            // an item. It is not added to items_, so itemFor with the command alone returns null
            // for it.
            menu->entries.push_back(item);
            if (entry.needsWorkbook) workbookItems_.push_back(item);
            continue;
        }
        // The parent is owner_ rather than a window or a bar, so the item outlives any window that
        // shows it and is deleted with the MainMenu.
        auto* item = new QAction(QString::fromUtf8(entry.title), owner_.get());
        const std::string command = entry.command;
        // itemFor finds items by this property, so it must hold the same text that is sent to the
        // dispatcher.
        item->setProperty("command", QString::fromStdString(command));
        // The operand is cut to 8 bits and moved up 16. Operand 3 of "pasteAdd:" gives 3 << 16 =
        // 196608, and an operand of 0 gives a tag of 0.
        item->setProperty("tag", (entry.operand & 0xff) << 16);
        if (!entry.shortcut.isEmpty()) item->setShortcut(entry.shortcut);
        // The command is captured by value because the loop's string is gone by the time the item
        // is chosen. The item itself goes along as the sender, which lets the receiver tell apart
        // items that share a command.
        QObject::connect(item, &QAction::triggered, item, [this, item, command] {
            if (dispatcher_) dispatcher_(command, item);
        });
        menu->entries.push_back(item);
        items_.push_back(item);
        if (entry.needsWorkbook) workbookItems_.push_back(item);
        // These three are kept by pointer because their titles or states change while the program
        // runs. The pointers stay null if the table has no such row, hence the null checks where
        // they are used.
        if (command == "undo:") undoItem_ = item;
        if (command == "redo:") redoItem_ = item;
        if (command == "retile:") buttonItem_ = item;
        // A switch: its check mark shows whether it is on.
        if (command == "traceMacros:") item->setCheckable(true);
    }
    // Starts in the state without a workbook: items that need one are disabled, and Undo and Redo
    // get their plain titles.
    setHasFrontWorkbook(false);
}

// Defined here because the header only declares Menu and QMenu, and destroying the vector and the
// unique_ptr needs the complete types.
MainMenu::~MainMenu() = default;

// Each call gives a new bar with its own menus over the shared actions. With a null parent, the
// caller must take ownership of the bar.
QMenuBar* MainMenu::makeMenuBar(QWidget* parent) const {
    auto* bar = new QMenuBar(parent);
    for (const Menu& menu : menus_) {
        if (menu.entries.empty()) continue;
        // Menus made from a title belong to the bar and go away with it. The actions placed in
        // them do not, so closing one window leaves the other windows' menus whole.
        QMenu* shown = bar->addMenu(menu.title);
        QMenu* submenu = nullptr;
        for (std::size_t i = 0; i < menu.entries.size(); ++i) {
            QAction* entry = menu.entries[i];
            const QString& under = menu.submenus[i];
            // An empty name ends the current submenu, and a different name starts the next. The
            // six "Paste &Special" rows thus share one submenu, and the first "Clear Specia&l" row
            // opens another right after it. Separators have no submenu name, so they end a run too
            // and land in the menu itself.
            if (under.isEmpty()) submenu = nullptr;
            else if (!submenu || submenu->title() != under) submenu = shown->addMenu(under);
            QMenu* into = submenu ? submenu : shown;
            // The same QMenu is attached to each bar, and addMenu does not take ownership of it.
            // Filling it once therefore updates the submenu in all windows.
            if (entry && displayFormatMenu_ && entry == displayFormatMenu_->menuAction())
                into->addMenu(displayFormatMenu_.get());
            else if (entry) into->addAction(entry);
            else into->addSeparator();
        }
    }
    return bar;
}

// Returns the first match in table order. When several items share the command, that is the first
// row: "alignRange:" gives Align Left. The overload with an operand reaches the others.
QAction* MainMenu::itemFor(const std::string& command) const {
    const QString name = QString::fromStdString(command);
    for (QAction* item : items_)
        if (item->property("command").toString() == name) return item;
    return nullptr;
}

// The operand is masked as it was when the tag was made, so 257 finds the same item as 1.
QAction* MainMenu::itemFor(const std::string& command, int operand) const {
    const QString name = QString::fromStdString(command);
    for (QAction* item : items_)
        if (item->property("command").toString() == name && item->property("tag").toInt() == (operand & 0xff) << 16)
            return item;
    // Display formats are not in items_, so the submenu is searched separately. The answer
    // reflects its last filling: before the first one, or for a position beyond the list, the
    // result is null.
    if (displayFormatMenu_ && command == kDisplayFormatSubmenu)
        for (QAction* item : displayFormatMenu_->actions())
            if (item->property("tag").toInt() == (operand & 0xff) << 16) return item;
    return nullptr;
}

// Takes effect at the next refresh; items already in the submenu stay until then.
void MainMenu::setDisplayFormatSource(DisplayFormatSource source) { displayFormatSource_ = std::move(source); }

// Replaces the submenu's items with the names the source gives now. Without a source the submenu
// is left empty.
void MainMenu::refreshDisplayFormats() {
    if (!displayFormatMenu_) return;
    // This deletes the items of the previous filling, since the submenu owns them. A pointer to
    // one of them, as returned by itemFor, must not be kept past the next opening.
    displayFormatMenu_->clear();
    if (!displayFormatSource_) return;
    const std::vector<std::string> names = displayFormatSource_();
    // Tags hold the number in 8 bits: a table longer than that offers the
    // formats the tag can name.
    const int count = std::min<int>(static_cast<int>(names.size()), 256);
    for (int i = 0; i < count; ++i) {
        QString title = QString::fromStdString(names[static_cast<std::size_t>(i)]);
        // Format names may contain "&", which Qt would take as the mark of a key letter. Doubled,
        // it shows as a single "&".
        title.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* item = displayFormatMenu_->addAction(title);
        item->setProperty("command", QString::fromUtf8(kDisplayFormatSubmenu));
        // The position in the source's list is the operand. The cap of 256 makes 255 the highest
        // position, so i fits in the 8 bits without a mask, and item 2 gets 2 << 16 = 131072.
        item->setProperty("tag", i << 16);
        QObject::connect(item, &QAction::triggered, item, [this, item] {
            if (dispatcher_) dispatcher_(kDisplayFormatSubmenu, item);
        });
    }
}

// Records whether a workbook is in front and updates the items that depend on it. When one comes
// to the front, Undo and Redo stay as they are until setUndoEnabled and setRedoEnabled are called,
// so those calls must follow this one.
void MainMenu::setHasFrontWorkbook(bool hasFront) {
    hasFront_ = hasFront;
    // Undo and Redo are in workbookItems_ too, but a workbook in front does not mean there is
    // something to undo. Enabling them here would offer commands with nothing behind them.
    for (QAction* item : workbookItems_)
        if (item != undoItem_ && item != redoItem_) item->setEnabled(hasFront);
    // Clears what the last workbook left behind, so that its action names do not linger in the
    // titles. hasFront_ is already false here, so the two enabling calls could not turn the items
    // on in any case.
    if (!hasFront) {
        setUndoTitle({});
        setRedoTitle({});
        setUndoEnabled(false);
        setRedoEnabled(false);
        if (buttonItem_) buttonItem_->setText(QStringLiteral("Hide Button Bar"));
    }
}

namespace {

// A title given by the undo manager, shown as it reads (an "&" in it is not
// a mnemonic); the plain title keeps its key letter.
QString itemTitle(const std::string& title, const char* plain, const QString& plainShown) {
    // "Undo" or an empty title gives "&Undo", with its key letter. "Undo Cut & Paste" becomes
    // "Undo Cut && Paste", which shows as one "&" and has no key letter.
    if (title.empty() || title == plain) return plainShown;
    return QString::fromStdString(title).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace

// Changes the shared action, so the new title shows in each window's bar. Enabling is separate and
// is left to setUndoEnabled.
void MainMenu::setUndoTitle(const std::string& title) {
    if (undoItem_) undoItem_->setText(itemTitle(title, "Undo", QStringLiteral("&Undo")));
}

void MainMenu::setRedoTitle(const std::string& title) {
    if (redoItem_) redoItem_->setText(itemTitle(title, "Redo", QStringLiteral("&Redo")));
}

// A request to enable is dropped, not remembered, while no workbook is in front. The caller has to
// repeat it after setHasFrontWorkbook(true).
void MainMenu::setUndoEnabled(bool enabled) {
    if (undoItem_) undoItem_->setEnabled(enabled && hasFront_);
}

// Follows the same rule as setUndoEnabled: both the request and a front workbook are needed.
void MainMenu::setRedoEnabled(bool enabled) {
    if (redoItem_) redoItem_->setEnabled(enabled && hasFront_);
}

}  // namespace vorn
