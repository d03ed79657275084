#pragma once
// The interactive view of one sheet in a workbook window. It knows the
// current cell and the selected range, paints the sheet through drawSheet,
// moves the selection highlight by redrawing only what changed, turns keys
// into motions of the current cell, ties the window's entry field to the
// current cell and turns mouse presses into selections and formula picks.
//
// Spread over:
//   SheetView.cpp                set-up and redisplay
//   SheetViewMotion.cpp          keyboard motion and the current cell
//   SheetViewInCellEditing.cpp   in-cell editing
//   SheetViewField.cpp           what the view asks of the entry field
//   SheetViewClipboard.cpp       the clipboard commands
//   SheetViewMouse.cpp           mouse selection
//   SheetViewFormatCommands.cpp  outline borders, dropped fonts, colours and
//                                patterns and page moves
//   SheetViewDrag.cpp            range drags and their undo
//   SheetViewGraphs.cpp          graph selection, gestures and layer order
//   SheetViewDrop.cpp            dropped shapes, buttons and image files
// All of them work on the one field list below, kept in the order the view
// record and the printing code know.
//
// Coordinates are the sheet's own: y grows downwards, A1 at the top left, so
// Qt's widget coordinates are used as they are.

#include "engine/CellAddress.h"
#include "engine/Geometry.h"
#include "engine/TbColor.h"
#include "platform/foundation/ByteBuffer.h"
#include "platform/foundation/NotificationCenter.h"
#include "view/TbEditView.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QColor;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QMimeData;
class QFont;
class QImage;
class QKeyEvent;
class QMouseEvent;
class QPaintEvent;

namespace vorn {

class Graph;
class InstanceOverlay;
class LostReferences;
class MiscUndoManager;
class ReportFormat;
class Sheet;
class SheetView;
class WorkbookMgr;

// The width and height of the drag image, in points.
struct ViewSize {
    float width = 0.0f;
    float height = 0.0f;
};

// Cell-motion codes: 0 ignores a key, -1 types it into the entry field.
enum CellMotionCode : int {
    kMotionIgnore = 0,
    kMotionTypeIntoField = -1,
    kMotionToFirstColumn = 256,
    kMotionLeft = 257,
    kMotionToLastColumn = 258,
    kMotionRight = 259,
    kMotionToFirstRow = 260,
    kMotionUp = 261,
    kMotionToLastRow = 262,
    kMotionDown = 263,
    kMotionStay = 264,
    kMotionSetHome = 265,
    kMotionHome = 266,
    kMotionAltReturn = 267,
    kMotionShiftReturn = 268,
    kMotionPageUp = 271,
    kMotionPageDown = 272,
    kMotionReloadField = 273,
    kMotionClear = 275,
};

// Movements beyond those of the entry field (TextMovement): the two page
// motions.
inline constexpr int kPageUpTextMovement = 23;
inline constexpr int kPageDownTextMovement = 24;

// A delta of this size means "the home cell" (in both coordinates) or "the
// selection's first row or column" (in one).
inline constexpr std::int64_t kHomeDelta = static_cast<std::int64_t>(maxCoord) + 1;

// Values of dragType beyond 0 (a sweep).
inline constexpr int kDragMove = 1;
inline constexpr int kDragCopy = 2;
inline constexpr int kDragRefused = -1;
// The drag a press with these keys starts: a move with Meta (or Ctrl+Alt),
// a copy with Alt alone, else 0.
int dragKindFor(Qt::KeyboardModifiers modifiers);
// Whether the keys still hold the drag of that kind.
bool dragModifierHeld(int dragType, Qt::KeyboardModifiers modifiers);

// The cell-motion code of a key delivered to the sheet view.
int eventToCode(const QKeyEvent* event, bool rangeSelected);
// The cell-motion code of a movement that ended editing; 0 for one not known.
int endKeyToCode(int movement, bool rangeSelected);

// What takes a drop on a sheet view: it reads the dragged data and hands it
// to the view's accept operations (point in window coordinates); true when
// the drop was taken. Installed by the window layer, which knows the data of
// the wells and shelves; without one the view takes no drops.
using SheetDropRoutine = bool (*)(SheetView& view, const QMimeData& data, const QPoint& windowPoint);
// Returns the routine it replaces.
SheetDropRoutine setSheetDropRoutine(SheetDropRoutine routine);

// What a click on a command button of the sheet runs: the button's command,
// sent as the window's own command buttons send theirs; true when a receiver
// performed it. Installed by the window layer; without one a click only
// selects the button. Returns the routine it replaces.
using SheetButtonRoutine = bool (*)(SheetView& view, const Graph& button);
SheetButtonRoutine setSheetButtonRoutine(SheetButtonRoutine routine);

class SheetView : public QWidget, public TbEditViewDelegate {
public:
    explicit SheetView(QWidget* parent = nullptr);
    ~SheetView() override;
    SheetView(const SheetView&) = delete;
    SheetView& operator=(const SheetView&) = delete;

    // ---- Set-up, state and redisplay -------------------------------------

    // The enclosing scroll view; scrolling into view goes through it when it
    // is a QAbstractScrollArea, else the view scrolls nothing.
    void setScroller(QWidget* scroll);
    // Wires the view to a window's fields and shows the sheet. Does not
    // redraw; the caller sets the current cell and redraws.
    SheetView* setCellNum(QWidget* cellNumField, WorkbookMgr* theMgr, TbEditView* entryField, Sheet* sheet,
                          QWidget* modeNameField);

    WorkbookMgr* theMgr() const { return wrkbookMgr; }
    // The sheet shown (the field theSheet).
    Sheet* sheet() const { return theSheet; }
    CellAddress theCellAddress() const { return address; }
    TbEditView* theEditField() const { return field; }
    // The entry field while it lies over the current cell, else null.
    TbEditView* theSheetEditField() const;
    int totalRows() const;
    int totalColumns() const;
    SheetView* setCellNumInfo() { return this; }
    // The cell under the top-left corner of the visible rectangle.
    CellAddress corner() const;
    // The selected range, or the current cell twice.
    void getCurrentRange(CellAddress& start, CellAddress& end) const;
    void selectAll(QObject* sender);

    // The workbook's input mode: 0 edits in the cell, anything else in the
    // entry field above the sheet. setViewMode changes it.
    int inputMode() const { return inputMode_; }

    // Formula editing in this window's entry field, or in another window's.
    void beginFormulaEdit();
    void endFormulaEdit();
    void setOtherEditing(bool flag);
    // Clicks and keys go to the view only when no formula is being typed.
    bool acceptsFirstResponder() const;

    // Painting: rect in view coordinates; mode 0 draws no selection.
    void drawRect(const VRect& rect);
    SheetView* drawSelf(const VRect& rect, int mode, int onlyGraph);
    // The next paint draws only that graph over the cells (-1 everything),
    // then forgets it.
    SheetView* setGraphToDraw(int number);
    void display();
    void doHighlight(CellAddress newUl, CellAddress newLr);
    void quickDisplayRange(CellAddress first, CellAddress second);
    void quickDisplayRangeGetRect(CellAddress first, CellAddress second, VRect* getRect);
    void quickDisplayAddress(CellAddress cell, VRect* getRect);
    void displayAddress(CellAddress cell);
    SheetView* displayRange(CellAddress first, CellAddress second);
    SheetView* drawVornCell(CellAddress cell);
    SheetView* drawVornRange(const CellAddress* range);
    SheetView* changedSizes();
    // Whether the view's size is the sheet's extent; when it is not (cells
    // were made past the extent the view last took), changedSizes is due.
    bool fitsSheet() const;
    // The part of the view that can be seen (the whole view outside a
    // scroll view).
    VRect visibleRect() const;
    // Marks a rectangle of view coordinates for painting, clipped to the view.
    void setNeedsDisplayInRect(const VRect& rect);
    void scrollRectToVisible(const VRect& rect);
    void scrollPoint(const VPoint& point);

    // ---- Keyboard motion and the current cell ----------------------------

    void keyDown(QKeyEvent* event);
    void codeDown(int movement) override;
    SheetView* moveOnCode(int code);
    SheetView* moveCellBy(std::int64_t dc, std::int64_t dr);
    CellAddress nextUnprotectedCell(CellAddress cell);
    SheetView* setCellAd(CellAddress cell);
    SheetView* setRange(CellAddress ul, CellAddress lr, CellAddress andCell, int jump);
    SheetView* setRangeMode(QObject* sender);
    int weAreNext();
    SheetView* selectedCell() { return this; }
    std::optional<std::string> title() const;
    int tag() const;
    void setTag(int value) { tag_ = value; }
    CellAddress homeCell() const { return home; }
    void setHome(CellAddress cell) { home = cell; }
    CellAddress upperLeftCorner() const { return upperLeft; }
    CellAddress lowerRightCorner() const { return lowerRight; }

    // ---- In-cell editing -------------------------------------------------

    SheetView* attachEditor();
    bool unattachEditor(int* errorStart, int* errorEnd, int* changed);
    int canEdit() override;
    QWidget* choiceResponder();
    SheetView* setViewMode(int mode);
    SheetView* forceEnter();
    SheetView* forceEnter(const char* text);
    void _setCell(CellAddress cell, const std::string& toString);
    void discardEdit(QObject* sender) override;
    SheetView* reloadCurrentCell();
    SheetView* setupCellFormatPanel();

    // ---- In-cell editing: placing the field above the sheet --------------
    // How the window lays the entry field above the sheet when the input
    // mode is not 0; without one the field stays in the window as it is.
    void setEditFieldPlacer(std::function<void(TbEditView*)> placer);

    // ---- Clipboard commands the entry field passes on --------------------

    void copy(QObject* sender) override;
    void cut(QObject* sender) override;
    void clear(QObject* sender);
    // Non-zero when cells were pasted; 0 lets the entry field paste text.
    int tryAndPaste(QObject* sender) override;
    // tryAndPaste, then the whole view redrawn.
    void paste(QObject* sender);

    // ---- Borders, drops and page moves -----------------------------------

    // Outline borders of the current range, undoable.
    SheetView* noBorder(QObject* sender);
    SheetView* thinBorder(QObject* sender);
    SheetView* thickBorder(QObject* sender);
    // A font, colour or pattern dropped at a point (window coordinates):
    // inside the selected range it changes the whole range, elsewhere the
    // cell under the point. Colours and patterns go to the background while
    // Alt is held. Undoable.
    SheetView* acceptFont(const QFont& font, const QPoint& windowPoint);
    SheetView* acceptColor(const QColor& color, const QPoint& windowPoint);
    SheetView* acceptTbColor(ColorWord color, const QPoint& windowPoint);
    SheetView* acceptPattern(int pattern, const QPoint& windowPoint);
    // A colour or pattern given at a point of another view (from; this view
    // when null) while the entry field sits on the sheet, as if dropped
    // there; nothing otherwise.
    SheetView* gotColor(ColorWord color, const QPoint& point, const QWidget* from);
    SheetView* gotPattern(int pattern, const QPoint& point, const QWidget* from);
    // 0 left, 1 right, 2 up, 3 down by the visible size, never past the
    // first row or column; 4 the home cell.
    SheetView* movePage(int tag);

    // ---- Mouse selection -------------------------------------------------

    void mouseDown(QMouseEvent* event);
    void mouseDragged(QMouseEvent* event);
    void mouseUp(QMouseEvent* event);
    void setupSelect(CellAddress anchor, CellAddress moving, CellAddress onTopOf);
    void nextSelection(CellAddress cell);
    void endSelection(CellAddress anchor, CellAddress moving, Qt::KeyboardModifiers withEvent, bool shiftMask);
    void setPostSelection(bool on) { postSelection = on; }
    bool postsSelection() const { return postSelection != 0; }

    // ---- Graph objects (SheetViewGraphs.cpp) ------------------------------
    // The selected graph (-1 none): the knobs drawn, the Chart Inspector told.
    SheetView* selectGraphNumber(int number);
    int selectedGraphNumber() const { return selectedGraph; }
    // Opens the Chart Inspector, showing the selected graph when there is one.
    SheetView* graphInspector(QObject* sender);
    // The selected graph's stacking order, redrawn at once.
    SheetView* sendToBack(QObject* sender);
    SheetView* bringToFront(QObject* sender);
    // A graph never takes the keys from the view: nothing to do.
    SheetView* makeSureGraphNotFirstResponder(int) { return this; }
    // The graph under a point of the view, the selected one's knobs counting.
    Graph* findGraphAt(const VPoint& point);
    // The undo target of a graph drag: that graph gets the frame, recording
    // its present one; nothing for a number no graph bears.
    void setGraphToRect(int number, const VRect& rect);
    // The same for a line's two end points, in sheet coordinates.
    void setLineGraphEnds(int number, const VPoint& first, const VPoint& second);
    // The rubber band's frame while a graph is pressed.
    const VRect& graphDragFrame() const { return gRect; }
    bool isMovingGraph() const { return moveGraph != 0; }

    // ---- Drops of shapes, buttons and images (SheetViewDrop.cpp) --------
    // Points in window coordinates, as a drop reports them. Each adds with
    // undo; the undo removes that object only, by its number.
    SheetView* acceptShape(int shape, const QPoint& windowPoint);
    SheetView* acceptCommand(const std::string& title, std::uint32_t typeWord, const std::string& action,
                             const std::string& argument, const QPoint& windowPoint);
    // Image files at the point: one object each readable image, a beep for
    // each other path; true when any was placed. No undo.
    bool acceptFiles(const std::vector<std::string>& paths, const QPoint& windowPoint);

    // ---- Range drags -----------------------------------------------------
    // fromRuler: 0 cells, 1 whole columns, 2 whole rows.
    void setupDrag(CellAddress anchor, CellAddress moving, CellAddress onTopOf, Qt::KeyboardModifiers withEvent,
                   int fromRuler);
    void nextDrag(CellAddress cell);
    void endDrag(CellAddress anchor, CellAddress cell, Qt::KeyboardModifiers withEvent, bool shiftMask);
    // The image of first..second, at most as large as the visible area.
    void buildWindow(CellAddress first, CellAddress second);
    void cleanupWindow();
    const QImage* dragImage() const { return tmpWindow.get(); }
    int currentDragType() const { return dragType; }
    // The undo of a drag move: the cells go back from from to to, the
    // archive data (what the move overwrote) is pasted at from again, and
    // the formulas the move rewrote get back what lost kept of them.
    void moveRange(CellAddress from1, CellAddress from2, CellAddress to1, CellAddress to2, const ByteBuffer& data,
                   const std::shared_ptr<LostReferences>& lost);
    // The image drawn where the dragged range is now.
    void drawDragImage();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The sheet's current range and cell become the view's selection.
    void tellSheetSelection();
    void regUndo();
    void unregUndo();
    void makeFirstResponder(QWidget* responder);
    void postSelectionText(const std::string& reference);
    InstanceOverlay* dragOverlay() const;
    void pinDragCell(CellAddress& cell) const;
    void cancelDrag();
    void checkDragModifier(Qt::KeyboardModifiers modifiers);
    void hideDragImage();
    void endDragImage();
    bool rangeSelected() const { return !upperLeft.isNone(); }
    bool rowHidden(std::int64_t row) const;
    bool columnHidden(std::int64_t column) const;
    void endSearch(CellAddress& cell, int direction) const;
    bool dropTarget(const QPoint& windowPoint, CellAddress& start, CellAddress& end);
    static bool dropOnBackground();
    // A point of another view (this one when null) in window coordinates.
    QPoint windowPointFrom(const QPoint& point, const QWidget* from) const;

    // What the view asks of its entry field (SheetViewField.cpp).
    void wireField();
    void loadFieldFromCurrentCell();
    void loadFieldAndSelectAll();
    bool fieldEditsFormula() const;
    void fieldInsertReference(const std::string& reference);
    void fieldStartEntry(QKeyEvent* event);
    void placeFieldOverCurrentCell();

    Sheet* theSheet = nullptr;
    WorkbookMgr* wrkbookMgr = nullptr;
    QWidget* cellNum = nullptr;
    TbEditView* text = nullptr;
    TbEditView* field = nullptr;
    QObject* input = nullptr;
    QWidget* modeName = nullptr;
    QWidget* scroller = nullptr;
    CellAddress address = CellAddress::none();
    CellAddress upperLeft = CellAddress::none();
    CellAddress lowerRight = CellAddress::none();
    CellAddress hlUl = CellAddress::none();
    CellAddress hlLr = CellAddress::none();
    int editorOnSheet = 0;
    CellAddress home{};
    int editing = 0;
    CellAddress oldUl = CellAddress::none();
    CellAddress oldLr = CellAddress::none();
    CellAddress downIn = CellAddress::none();
    CellAddress tmpUl = CellAddress::none();
    CellAddress tmpLr = CellAddress::none();
    int dragType = 0;
    int rcDrag = 0;
    std::unique_ptr<QImage> tmpWindow;
    ViewSize tmpWindowSize;
    // Printing state.
    ReportFormat* reportFormat = nullptr;
    int numPages = 0;
    int maxPages = 0;
    std::vector<VRect> pageRects;
    std::vector<double> pageScales;
    std::vector<std::vector<Graph*>> pageGraphs;
    std::vector<Sheet*> pageSheets;
    int savedGrid = 0;
    Sheet* savedSheet = nullptr;
    int currentPage = 0;
    int printDone = 0;
    CellAddress printUl = CellAddress::none();
    CellAddress printLr = CellAddress::none();
    int selectedGraph = -1;
    int graphToDraw = -1;
    Graph* tgraph = nullptr;
    std::optional<double> myTime;
    char formulaEditMode = 0;
    Sheet* editSheet = nullptr;
    char otherEditingFormula = 0;
    char shouldNotify = 0;
    char moveGraph = 0;
    VRect gRect;
    VPoint lnp;
    VPoint fnp;
    Graph* dGraph = nullptr;
    int isCorner = 0;
    char inUndo = 0;
    char postSelection = 0;
    MiscUndoManager* undoManager = nullptr;

    // Beyond the shared field list: the workbook's input mode, the view's
    // own tag, and the observations that end with the view.
    int inputMode_ = 0;
    int tag_ = 0;
    std::vector<NotificationObserver> undoObservers_;
    std::vector<NotificationObserver> fieldObservers_;

    // ---- Clipboard commands ----------------------------------------------
    // Files the restore of start..end as it is now under the two names.
    void recordRangeUndo(CellAddress start, CellAddress end, const char* undoName, const char* redoName);

    // ---- Graph objects ----------------------------------------------------
    bool graphMouseDown(QMouseEvent* event);
    bool graphMouseDragged(QMouseEvent* event);
    bool graphMouseUp(QMouseEvent* event);
    void drawRubberBand();
    void eraseRubberBand();
    void redrawGraphFrame(int number);
    // The command button held down (-1 none) comes up again.
    void releaseButton();
    int pressedButton_ = -1;
    // The drop undo targets: the object of that number goes, recording what
    // brings it back at the same sheet point.
    void removeDroppedShape(int number, const VPoint& sheetPoint);
    void removeDroppedCommand(int number, const VPoint& sheetPoint);
    Graph* placeCommand(const std::string& title, std::uint32_t typeWord, const std::string& action,
                        const std::string& argument, const VPoint& sheetPoint);
    Graph* placeShape(int shape, const VPoint& sheetPoint);
    // The graph under a drop point (no knobs counting) and the point in its
    // own coordinates; null when the drop lands on cells.
    Graph* graphAtDrop(const QPoint& windowPoint, VPoint& local);
    void graphDropDone(int number);
    VPoint lineEnd(int which) const;
    VPoint lineFirst_{}, lineSecond_{};
    QRect bandShown_;

    // ---- In-cell editing -------------------------------------------------
    // Files "Undo Cell Edit" with the text that puts the cell of that sheet
    // back, and replays it.
    void recordCellEdit(std::uint16_t sheetKey, CellAddress cell, std::string oldText);
    void setCellOnSheet(std::uint16_t sheetKey, CellAddress cell, const std::string& text);
    std::function<void(TbEditView*)> editFieldPlacer_;
};

}  // namespace vorn
