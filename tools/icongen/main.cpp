// Draws the program's command icons, cursors and small images as PNG files
// into a resource folder. Every icon the command table names gets a
// drawing; a name without one stops the run, so the set is never partial.
//
//   vorn_icongen <Resources folder> [<contact sheet.png>]
//
// The contact sheet shows every command icon at three times its size, for
// looking the set over.

#include "AboutImages.h"
#include "IconPainter.h"
#include "support/CommandResourceTable.h"
#include "support/CursorResourceTable.h"
#include "support/ImageResource.h"

#include <QGuiApplication>
#include <QPainterPath>

#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace vorn;

namespace {

using Recipe = std::function<void(IconPainter&)>;
using R = QRectF;
using P = QPointF;

const QColor kBlue(50, 110, 200), kRed(200, 50, 40), kGreen(40, 150, 70), kOrange(230, 140, 30),
    kPurple(130, 70, 170), kTeal(30, 140, 150), kGrey(120, 120, 130), kBrown(150, 100, 50);

// Ties the start of an icon's name to the accent its drawing gets.
struct Family {
    const char* prefix;
    QColor accent;
};

// Accent colour by the name's family.
QColor accentFor(const std::string& stem) {
    // The comparison is by exact letters, so "edit." and "Edit-" are separate entries, and so are
    // "label." and "lable.", since both spellings occur among the names. The short "windo" takes
    // in both "windos." and "windows.".
    static const Family families[] = {
        {"edit.", kBlue},     {"form.", kPurple},  {"graph.", kBlue},     {"cell.", kTeal},
        {"disp.", kGreen},    {"info.", kBlue},    {"sheet.", kOrange},   {"file.", kBrown},
        {"conv.", kPurple},   {"clearsp.", kRed},  {"pastesp.", kGreen},  {"label.", kOrange},
        {"lable.", kOrange},  {"style.", kTeal},   {"dbase.", kPurple},   {"fill.", kGreen},
        {"border.", kGrey},   {"vorn.", kBlue},    {"pagebrk.", kRed},    {"rowcol.", kTeal},
        {"smart.", kOrange},  {"windo", kGrey},    {"matrix.", kPurple},  {"tool.", kGrey},
        {"Edit-", kBlue},     {"Format-", kPurple}, {"Info-", kGrey},     {"Quit", kRed},
        {"Tools-", kOrange},  {"Worksheet-", kBrown}, {"DragDrop-", kTeal}, {"inspector.", kGrey},
        {"pref.", kGrey},
    };
    // The first entry that fits wins, so a longer prefix would have to stand before a shorter one
    // that it begins with. Searching back from position 0 matches only at the start of the name.
    // Names that fit none, such as "text.red" or "XY-Scatter", get blue.
    for (const Family& f : families)
        if (stem.rfind(f.prefix, 0) == 0) return f.accent;
    return kBlue;
}

QColor namedColour(const std::string& name) {
    static const std::map<std::string, QColor> colours = {
        {"black", QColor(0, 0, 0)},       {"blue", QColor(0, 0, 230)},     {"cyan", QColor(0, 200, 220)},
        {"dgrey", QColor(85, 85, 85)},    {"green", QColor(0, 170, 0)},    {"lgrey", QColor(190, 190, 190)},
        {"magenta", QColor(220, 0, 220)}, {"red", QColor(230, 0, 0)},      {"white", QColor(255, 255, 255)},
        {"yellow", QColor(250, 230, 0)},
    };
    const auto found = colours.find(name);
    // An unknown name turns black without a message, so a colour added to the loop in recipes()
    // has to be added to this map as well.
    return found != colours.end() ? found->second : QColor(0, 0, 0);
}

Recipe letters(QString s, double size = 11, bool bold = true, bool italic = false) {
    // The recipe runs long after this function has returned, so the text and settings are captured
    // by value. The same holds for the other functions here that build recipes.
    return [=](IconPainter& p) { p.text(s, R(1, 1, 22, 22), size, bold, italic); };
}

// A small grid with a letter or sign over its lower right.
Recipe gridWith(QString s, QColor colour = QColor()) {
    return [=](IconPainter& p) {
        p.grid(R(3, 3, 14, 12));
        // An invalid colour means the accent. That is looked up when the icon is drawn, because
        // the recipe is made before it is known which painter it will get.
        p.text(s, R(10, 10, 13, 13), 10, true, false, colour.isValid() ? colour : p.accent());
    };
}

Recipe chart(std::function<void(IconPainter&, const QRectF&)> draw) {
    // The charts get a 16 by 16 square with 4 left free on every side; the three-dimensional ones
    // use some of that margin.
    return [=](IconPainter& p) { draw(p, R(4, 4, 16, 16)); };
}

Recipe pageWith(std::function<void(IconPainter&)> extra) {
    return [=](IconPainter& p) {
        // The page goes down first, so whatever extra draws, mostly a sign at the lower right,
        // lies over it.
        p.page(R(5, 3, 12, 16), true);
        extra(p);
    };
}

// Builds the table from an icon's name, without its extension, to the function that draws it.
// Nothing is painted here: main looks the names up and runs each recipe on a fresh tile. The key
// must match the command table letter for letter, and giving a key twice would silently keep the
// later drawing.
std::map<std::string, Recipe> recipes() {
    std::map<std::string, Recipe> r;
    // Editing.
    r["edit.copy"] = [](IconPainter& p) { p.page(R(4, 3, 10, 13), true); p.page(R(10, 8, 10, 13), true); };
    r["edit.cut"] = [](IconPainter& p) {
        p.line(P(8, 4), P(15, 16), kInk, 1.4); p.line(P(16, 4), P(9, 16), kInk, 1.4);
        // The pieces leave their own pen and brush on the painter, so recipes that draw through
        // painter() set both first. Here a leftover brush would fill the scissors' rings.
        p.painter().setBrush(Qt::NoBrush); p.painter().setPen(QPen(p.accent(), 1.6));
        p.painter().drawEllipse(P(8, 18), 2.6, 2.6); p.painter().drawEllipse(P(16, 18), 2.6, 2.6);
    };
    r["edit.paste"] = [](IconPainter& p) {
        p.box(R(5, 5, 12, 15), QColor(200, 160, 100)); p.box(R(8, 3, 6, 4), QColor(180, 180, 190));
        p.page(R(10, 9, 9, 11), true);
    };
    r["edit.undo"] = [](IconPainter& p) {
        QPainterPath path; path.moveTo(17, 17); path.cubicTo(20, 8, 12, 5, 7, 10);
        p.painter().setPen(QPen(p.accent(), 1.8, Qt::SolidLine, Qt::RoundCap)); p.painter().setBrush(Qt::NoBrush);
        p.painter().drawPath(path); p.arrow(P(9, 8.6), P(5.5, 12));
    };
    // The undo drawing mirrored about x = 12: every x becomes 24 - x, so the curve's 20 turns into
    // 4 and the arrow's tip moves from 5.5 to 18.5.
    r["edit.redo"] = [](IconPainter& p) {
        QPainterPath path; path.moveTo(7, 17); path.cubicTo(4, 8, 12, 5, 17, 10);
        p.painter().setPen(QPen(p.accent(), 1.8, Qt::SolidLine, Qt::RoundCap)); p.painter().setBrush(Qt::NoBrush);
        p.painter().drawPath(path); p.arrow(P(15, 8.6), P(18.5, 12));
    };
    // The middle cell runs from 9 to 15 each way, so the cross, from 9.5 to 14.5, stays inside the
    // tinted cell.
    r["edit.blankcell"] = [](IconPainter& p) { p.grid(R(3, 3, 18, 18), 3, 3, 1, 1); p.cross(R(9.5, 9.5, 5, 5)); };
    r["edit.selectall"] = [](IconPainter& p) { p.grid(R(3, 3, 18, 18), 3, 3, -1, -1); p.painter().setBrush(Qt::NoBrush); };
    r["edit.delete"] = [](IconPainter& p) { p.grid(R(3, 3, 14, 14)); p.minus(P(17, 18), 7); };
    r["edit.insert"] = [](IconPainter& p) { p.grid(R(3, 3, 14, 14)); p.plus(P(17, 18), 7); };
    r["edit.clear"] = [](IconPainter& p) { p.grid(R(3, 3, 14, 14)); p.cross(R(13, 14, 7, 7)); };
    r["edit.find"] = [](IconPainter& p) { p.magnifier(P(10, 10), 5); };
    r["edit.formulabuilder"] = letters("f(x)", 9, true, true);
    // Formats and panels.
    r["form.color"] = [](IconPainter& p) {
        const QColor cs[] = {kRed, kGreen, kBlue, QColor(240, 210, 0)};
        // The remainder picks the column and the whole quotient the row: square 3 lands at (12,
        // 12), the lower right.
        for (int i = 0; i < 4; ++i) p.box(R(4 + (i % 2) * 8, 4 + (i / 2) * 8, 8, 8), cs[i]);
    };
    r["form.fonts"] = letters("F", 15, true, false);
    r["form.report"] = pageWith([](IconPainter& p) { p.text("R", R(9, 10, 14, 13), 9, true, false, p.accent()); });
    r["form.page"] = [](IconPainter& p) {
        p.page(R(5, 3, 14, 18));
        p.painter().setPen(QPen(p.accent(), 0.8, Qt::DashLine)); p.painter().setBrush(Qt::NoBrush);
        p.painter().drawRect(R(7.5, 7, 9, 11.5));
    };
    r["form.sheetinsp"] = gridWith("i");
    r["form.cellstyleinsp"] = gridWith("#");
    r["form.bkgpattern"] = [](IconPainter& p) {
        p.box(R(4, 4, 16, 16), QColor(255, 255, 255));
        // The stripes run past the square at both sides and are cut by this clip. It has to be
        // undone by restore before the outline is drawn, or the outer half of the outline would be
        // cut away too.
        p.painter().save(); p.painter().setClipRect(R(4, 4, 16, 16));
        // Each stripe rises at 45 degrees from y 20 to y 4. Starting at -16 covers the upper left
        // corner, since that stripe runs from (-12, 20) to (4, 4).
        for (int i = -16; i < 20; i += 4) p.line(P(4 + i, 20), P(20 + i, 4), p.accent(), 1.0);
        p.painter().restore(); p.box(R(4, 4, 16, 16), QColor());
    };
    r["form.shapes"] = [](IconPainter& p) {
        p.box(R(4, 9, 10, 10), p.accent().lighter(140));
        p.painter().setBrush(QColor(230, 150, 40)); p.painter().setPen(QPen(kInk, 1.0));
        p.painter().drawEllipse(R(10, 4, 10, 10));
    };
    // Charts.
    r["graph.bar"] = chart([](IconPainter& p, const QRectF& q) { p.barChart(q, true, false); });
    // The flags are horizontal, stacked and, where given, threeD, in that order.
    r["graph.stackbar"] = chart([](IconPainter& p, const QRectF& q) { p.barChart(q, true, true); });
    r["graph.col"] = chart([](IconPainter& p, const QRectF& q) { p.barChart(q, false, false); });
    r["graph.stackcol"] = chart([](IconPainter& p, const QRectF& q) { p.barChart(q, false, true); });
    r["graph.3dcol"] = chart([](IconPainter& p, const QRectF& q) { p.barChart(q, false, false, true); });
    r["graph.area"] = chart([](IconPainter& p, const QRectF& q) { p.areaChart(q); });
    r["graph.3darea"] = chart([](IconPainter& p, const QRectF& q) { p.areaChart(q, true); });
    r["graph.pie"] = chart([](IconPainter& p, const QRectF& q) { p.pieChart(q); });
    r["graph.hilo"] = chart([](IconPainter& p, const QRectF& q) { p.hiLoChart(q, false); });
    r["graph.hiloclose"] = chart([](IconPainter& p, const QRectF& q) { p.hiLoChart(q, true); });
    r["graph.scatter"] = chart([](IconPainter& p, const QRectF& q) { p.scatterChart(q); });
    r["graph.xy"] = chart([](IconPainter& p, const QRectF& q) { p.lineChart(q); });
    r["graph.pyramid"] = chart([](IconPainter& p, const QRectF& q) { p.pyramidChart(q); });
    r["graph.ribbon"] = chart([](IconPainter& p, const QRectF& q) { p.ribbonChart(q); });
    // This icon and the next draw the same two squares; only the order differs, and the one drawn
    // last is in front.
    r["graph.sendback"] = [](IconPainter& p) { p.box(R(9, 9, 11, 11), QColor(230, 150, 40)); p.box(R(4, 4, 11, 11), p.accent()); };
    r["graph.bringfront"] = [](IconPainter& p) { p.box(R(4, 4, 11, 11), p.accent()); p.box(R(9, 9, 11, 11), QColor(230, 150, 40)); };
    r["graph.graphinsp"] = [](IconPainter& p) { p.barChart(R(4, 4, 12, 12), false, false); p.text("i", R(12, 11, 12, 12), 10, true, false, p.accent()); };
    r["graph.layerinsp"] = [](IconPainter& p) {
        // Counts down so that the lowest sheet is drawn first and the top one covers the others.
        // The lower sheets are paler: factor 160 for i = 2, while 100 leaves the top one in the
        // plain accent.
        for (int i = 2; i >= 0; --i) {
            QPolygonF d; d << P(12, 5 + i * 4) << P(20, 9 + i * 4) << P(12, 13 + i * 4) << P(4, 9 + i * 4);
            p.painter().setPen(QPen(kInk, 0.8)); p.painter().setBrush(p.accent().lighter(100 + i * 30)); p.painter().drawPolygon(d);
        }
    };
    // Further names for charts set above. These lines have to come after those: reading a key that
    // is not there yet would insert an empty function, and running that throws.
    r["XY-Scatter"] = r["graph.scatter"];
    r["Bar-Column"] = r["graph.col"];
    r["Bar"] = r["graph.bar"];
    r["Area-Pie"] = r["graph.pie"];
    r["Bar-Column-Stacked"] = r["graph.stackcol"];
    r["Bar-Stacked"] = r["graph.stackbar"];
    r["Area2"] = r["graph.area"];
    r["XY-HiLow-Closed"] = r["graph.hiloclose"];
    r["XY-HiLow"] = r["graph.hilo"];
    r["XY2"] = r["graph.xy"];
    r["Bar-Column-3D"] = r["graph.3dcol"];
    r["XY-Ribbon"] = r["graph.ribbon"];
    r["Bar-Pyramid-3D"] = r["graph.pyramid"];
    r["Area-3D"] = r["graph.3darea"];
    // Cells.
    r["cell.bold"] = letters("B", 15, true);
    r["cell.italic"] = [](IconPainter& p) { p.text("I", R(1, 1, 22, 22), 15, false, true, kInk, "DejaVu Serif"); };
    r["cell.plain"] = [](IconPainter& p) { p.text("P", R(1, 1, 22, 22), 15, false, false, kInk, "DejaVu Serif"); };
    // The last argument of textLines picks the alignment: 0 left, 1 centred, 2 right and 3 the
    // full width.
    r["cell.left"] = [](IconPainter& p) { p.textLines(R(4, 5, 16, 14), 0); };
    r["cell.right"] = [](IconPainter& p) { p.textLines(R(4, 5, 16, 14), 2); };
    r["cell.center"] = [](IconPainter& p) { p.textLines(R(4, 5, 16, 14), 1); };
    r["cell.fill"] = [](IconPainter& p) { p.textLines(R(4, 5, 16, 14), 3); };
    r["cell.smart"] = [](IconPainter& p) {
        p.box(R(3, 7, 18, 10), kPaper); p.arrow(P(12, 12), P(19, 12)); p.arrow(P(12, 12), P(5, 12));
    };
    r["cell.bigfont"] = [](IconPainter& p) { p.text("A", R(5, 1, 18, 22), 16); p.text("a", R(1, 8, 8, 12), 8); };
    r["cell.smallfont"] = [](IconPainter& p) { p.text("A", R(1, 1, 14, 22), 9); p.text("a", R(10, 4, 12, 18), 14); };
    r["cell.wrap"] = [](IconPainter& p) {
        p.textLines(R(4, 4, 16, 8), 0, 2);
        // The negative sweep turns clockwise, from the top of the oval by its right side to the
        // bottom. The oval's middle is at x 17, where the first line ends, so the line runs into
        // the bend without a jog.
        QPainterPath path; path.moveTo(4, 15); path.lineTo(17, 15); path.arcTo(R(14, 15, 6, 5), 90, -180); path.lineTo(10, 20);
        p.painter().setPen(QPen(p.accent(), 1.4)); p.painter().setBrush(Qt::NoBrush); p.painter().drawPath(path);
        p.arrow(P(12, 20), P(8, 20));
    };
    r["cell.format"] = gridWith("F");
    // Display formats.
    r["disp.general"] = letters("Gen", 8);
    r["disp.fixed"] = letters("0.0", 9);
    r["disp.scientific"] = letters("1E3", 8);
    r["disp.currency"] = letters("$", 15);
    r["disp.comma"] = letters("1,0", 9);
    r["disp.percent"] = letters("%", 14);
    r["disp.daymonthyear"] = letters("D/M", 8);
    r["disp.hourminute"] = [](IconPainter& p) {
        p.painter().setPen(QPen(kInk, 1.2)); p.painter().setBrush(kPaper); p.painter().drawEllipse(P(12, 12), 8, 8);
        // The hands show three o'clock, the hour hand being the shorter one in the accent colour.
        p.line(P(12, 12), P(12, 6.5), kInk, 1.4); p.line(P(12, 12), P(16, 12), p.accent(), 1.4);
    };
    // Help and information.
    r["info.help"] = letters("?", 16);
    // Two spellings of one name, each with its own entry because the lookup accepts only an exact
    // match.
    r["info.slashelp"] = letters("/?", 12);
    r["info.slashhelp"] = letters("/?", 12);
    r["info.feedback"] = [](IconPainter& p) {
        p.box(R(3, 6, 18, 12), kPaper); p.line(P(3, 6), P(12, 13)); p.line(P(21, 6), P(12, 13));
    };
    r["info.preferences"] = [](IconPainter& p) { p.gear(P(12, 12), 8); };
    // Sheet commands.
    r["sheet.runmacro"] = [](IconPainter& p) {
        QPolygonF t; t << P(8, 5) << P(19, 12) << P(8, 19);
        p.painter().setPen(QPen(kInk, 1.0)); p.painter().setBrush(p.accent()); p.painter().drawPolygon(t);
    };
    r["sheet.gotocell"] = [](IconPainter& p) { p.grid(R(8, 8, 13, 13), 2, 2, 1, 1); p.arrow(P(3, 3), P(15, 15)); };
    r["sheet.newwindow"] = [](IconPainter& p) { p.window(R(3, 3, 13, 11)); p.window(R(8, 9, 13, 11)); };
    r["sheet.recalc"] = [](IconPainter& p) {
        p.painter().setPen(QPen(p.accent(), 1.8)); p.painter().setBrush(Qt::NoBrush);
        // Arc angles are in sixteenths of a degree, anticlockwise from the right. This one runs
        // from 30 to 310 and leaves a gap at the right, with the arrow head at its upper end.
        p.painter().drawArc(R(4, 4, 16, 16), 30 * 16, 280 * 16); p.arrow(P(17.5, 7), P(19, 9.5));
        p.text("=", R(4, 4, 16, 16), 10);
    };
    r["sheet.recalcall"] = [](IconPainter& p) { p.grid(R(3, 3, 18, 18), 3, 3, -1, -1); p.text("=", R(3, 3, 18, 18), 12); };
    // The tinted middle row is the only thing that tells this icon from the one for everything.
    r["sheet.recalcrange"] = [](IconPainter& p) { p.grid(R(3, 3, 18, 18), 3, 3, 1, -1); p.text("=", R(3, 3, 18, 18), 12); };
    r["sheet.eventinsp"] = letters("!", 16);
    r["sheet.vscriptinsp"] = letters("{ }", 11);
    // Files.
    r["file.close"] = pageWith([](IconPainter& p) { p.cross(R(13, 14, 7, 7)); });
    r["file.open"] = [](IconPainter& p) { p.folder(R(3, 6, 18, 13)); };
    r["file.new"] = pageWith([](IconPainter& p) { p.plus(P(17, 18), 7); });
    r["file.save"] = [](IconPainter& p) { p.disk(R(4, 4, 16, 16)); };
    r["file.saveas"] = [](IconPainter& p) { p.disk(R(3, 3, 14, 14)); p.line(P(13, 21), P(21, 13), kOrange, 2.2); };
    r["file.clear"] = pageWith([](IconPainter& p) { p.minus(P(17, 18), 7); });
    r["file.exporttext"] = pageWith([](IconPainter& p) { p.arrow(P(12, 17), P(21, 17), kGreen); });
    // The export arrow with its ends swapped: it points into the page instead of out of it.
    r["file.importtext"] = pageWith([](IconPainter& p) { p.arrow(P(21, 17), P(12, 17), kBlue); });
    r["file.reverttosaved"] = pageWith([](IconPainter& p) {
        p.painter().setPen(QPen(p.accent(), 1.6)); p.painter().setBrush(Qt::NoBrush);
        // The arc starts at the right, at (20, 16.5), and goes three quarters round. The arrow's
        // shaft is only 1.5 long, so what shows there is a head pointing down.
        p.painter().drawArc(R(11, 12, 9, 9), 0, 270 * 16); p.arrow(P(20, 16), P(20, 17.5));
    });
    r["file.exportwrksht"] = [](IconPainter& p) { p.grid(R(3, 4, 12, 14)); p.arrow(P(12, 18), P(21, 18), kGreen); };
    // Conversions.
    r["conv.formula2value"] = letters("f=1", 8, true, true);
    r["conv.upper"] = letters("AB", 11);
    r["conv.lower"] = letters("ab", 11);
    r["conv.proper"] = letters("Ab", 11);
    r["conv.num2string"] = [](IconPainter& p) { p.text("1", R(1, 2, 10, 20), 11); p.arrow(P(9, 12), P(15, 12)); p.text("A", R(13, 2, 10, 20), 11); };
    r["conv.string2num"] = [](IconPainter& p) { p.text("A", R(1, 2, 10, 20), 11); p.arrow(P(9, 12), P(15, 12)); p.text("1", R(13, 2, 10, 20), 11); };
    // Clearing.
    r["clearsp.data"] = gridWith("D");
    r["clearsp.format"] = gridWith("F");
    r["clearsp.numeric"] = gridWith("1");
    r["clearsp.string"] = gridWith("A");
    r["clearsp.reset"] = gridWith("R");
    // Paste special.
    r["pastesp.move"] = [](IconPainter& p) {
        p.arrow(P(12, 12), P(12, 3)); p.arrow(P(12, 12), P(12, 21)); p.arrow(P(12, 12), P(3, 12)); p.arrow(P(12, 12), P(21, 12));
    };
    r["pastesp.format"] = gridWith("F");
    r["pastesp.values"] = gridWith("1");
    r["pastesp.add"] = gridWith("+");
    r["pastesp.subt"] = gridWith("-");
    r["pastesp.mult"] = gridWith("x");
    r["pastesp.div"] = gridWith("/");
    r["pastesp.transpose"] = [](IconPainter& p) { p.grid(R(3, 3, 18, 18), 3, 3, 0, -1); p.arrow(P(6, 6), P(17, 17), kRed); };
    // Labels.
    r["label.right"] = [](IconPainter& p) { p.tag(R(2, 8, 11, 8)); p.arrow(P(14, 12), P(22, 12)); };
    r["label.left"] = [](IconPainter& p) { p.tag(R(11, 8, 11, 8)); p.arrow(P(10, 12), P(2, 12)); };
    r["label.down"] = [](IconPainter& p) { p.tag(R(5, 2, 14, 8)); p.arrow(P(12, 11), P(12, 22)); };
    r["label.up"] = [](IconPainter& p) { p.tag(R(5, 14, 14, 8)); p.arrow(P(12, 13), P(12, 2)); };
    // The key keeps the spelling "lable", which accentFor lists as a prefix of its own. Correcting
    // it in one place alone would lose the drawing or its colour.
    r["lable.table"] = [](IconPainter& p) { p.tag(R(2, 3, 10, 6)); p.textLines(R(4, 11, 16, 10), 0, 3); };
    r["label.insp"] = [](IconPainter& p) { p.tag(R(2, 4, 14, 9)); p.text("i", R(12, 11, 12, 12), 10, true, false, p.accent()); };
    r["label.delete"] = [](IconPainter& p) { p.tag(R(2, 4, 14, 9)); p.cross(R(14, 14, 6, 6)); };
    // Style templates.
    for (int i = 1; i <= 8; ++i) r["style." + std::to_string(i)] = letters(QStringLiteral("S%1").arg(i), 10);
    // Data tools.
    r["dbase.sort"] = [](IconPainter& p) { p.text("A", R(2, 1, 10, 11), 9); p.text("Z", R(2, 12, 10, 11), 9); p.arrow(P(16, 4), P(16, 20)); };
    r["dbase.find"] = [](IconPainter& p) { p.grid(R(3, 3, 14, 14)); p.magnifier(P(15, 15), 3.5); };
    r["dbase.queryinsp"] = [](IconPainter& p) { p.cylinder(R(4, 3, 12, 17)); p.text("?", R(12, 11, 12, 12), 11, true, false, kRed); };
    // The line break splits the words over two lines, which are centred together.
    r["dbase.scenarioinsp"] = letters("What\nif", 7);
    r["dbase.extract"] = [](IconPainter& p) {
        QPolygonF funnel; funnel << P(3, 4) << P(21, 4) << P(14, 12) << P(14, 20) << P(10, 18) << P(10, 12);
        p.painter().setPen(QPen(kInk, 1.0)); p.painter().setBrush(p.accent().lighter(140)); p.painter().drawPolygon(funnel);
    };
    // Fills.
    r["fill.down"] = [](IconPainter& p) { p.grid(R(3, 3, 12, 18), 3, 1, 0, 0); p.arrow(P(19, 4), P(19, 20)); };
    r["fill.right"] = [](IconPainter& p) { p.grid(R(3, 3, 18, 12), 1, 3, 0, 0); p.arrow(P(4, 19), P(20, 19)); };
    // A column of three cells 18 high has cells of 6, so the box for the digit is exactly the
    // tinted first cell. In the next icon the cells lie side by side and the box is 6 wide
    // instead.
    r["fill.down.smart"] = [](IconPainter& p) { p.grid(R(3, 3, 12, 18), 3, 1, 0, 0); p.arrow(P(19, 4), P(19, 20), kOrange); p.text("1", R(3, 3, 12, 6), 6); };
    r["fill.right.smart"] = [](IconPainter& p) { p.grid(R(3, 3, 18, 12), 1, 3, 0, 0); p.arrow(P(4, 19), P(20, 19), kOrange); p.text("1", R(3, 3, 6, 12), 6); };
    r["fill.withcell"] = [](IconPainter& p) { p.grid(R(3, 3, 18, 18), 3, 3, 0, 0); p.arrow(P(7, 7), P(18, 18)); };
    r["fill.withcell.smart"] = [](IconPainter& p) { p.grid(R(3, 3, 18, 18), 3, 3, 0, 0); p.arrow(P(7, 7), P(18, 18), kOrange); };
    // Borders.
    r["border.none"] = [](IconPainter& p) {
        p.painter().setPen(QPen(kGrey, 1.0, Qt::DotLine)); p.painter().setBrush(kPaper); p.painter().drawRect(R(4, 4, 16, 16));
    };
    r["border.single"] = [](IconPainter& p) { p.box(R(4, 4, 16, 16), kPaper, kInk, 1.5); };
    // The inner square has no fill, so only its line is added, 3 inside the outer one.
    r["border.double"] = [](IconPainter& p) { p.box(R(3, 3, 18, 18), kPaper, kInk, 1.0); p.box(R(6, 6, 12, 12), QColor(), kInk, 1.0); };
    // Program.
    r["vorn.print"] = [](IconPainter& p) { p.printer(R(3, 4, 18, 16)); };
    r["vorn.hide"] = [](IconPainter& p) { p.window(R(3, 4, 18, 14)); p.minus(P(12, 13), 8, kInk); };
    r["vorn.application"] = [](IconPainter& p) { p.grid(R(3, 3, 18, 18), 3, 3, 0, -1); p.text("V", R(3, 6, 18, 16), 13, true, false, p.accent()); };
    // Page breaks.
    auto pageBreak = [](bool column, bool set) -> Recipe {
        // One builder serves four icons. Both flags are copied into the recipe, since they are
        // gone when it runs.
        return [=](IconPainter& p) {
            p.grid(R(3, 3, 18, 18), 3, 3);
            p.painter().setPen(QPen(kRed, 1.6, Qt::DashLine));
            // The dashed line crosses the middle of the grid, downwards for a column and across
            // for a row, and sticks out 1 beyond the grid at both ends.
            if (column) p.painter().drawLine(P(12, 2), P(12, 22)); else p.painter().drawLine(P(2, 12), P(22, 12));
            if (set) p.plus(P(18, 18), 6, kGreen); else p.minus(P(18, 18), 6, kRed);
        };
    };
    r["pagebrk.col.set"] = pageBreak(true, true);
    r["pagebrk.col.clear"] = pageBreak(true, false);
    r["pagebrk.row.set"] = pageBreak(false, true);
    r["pagebrk.row.clear"] = pageBreak(false, false);
    // Rows and columns.
    r["rowcol.bestcol"] = [](IconPainter& p) { p.grid(R(3, 3, 18, 18), 3, 3, -1, 1); p.arrow(P(12, 12), P(20, 12), kInk); p.arrow(P(12, 12), P(4, 12), kInk); };
    r["rowcol.bestrow"] = [](IconPainter& p) { p.grid(R(3, 3, 18, 18), 3, 3, 1, -1); p.arrow(P(12, 12), P(12, 20), kInk); p.arrow(P(12, 12), P(12, 4), kInk); };
    // The cross fills the top cell of the tinted column, which starts at x 9 and is 6 wide. The
    // icon for showing the column again centres its plus on the same cell, at (12, 6).
    r["rowcol.hidecol"] = [](IconPainter& p) { p.grid(R(3, 3, 18, 18), 3, 3, -1, 1); p.cross(R(9, 3, 6, 6)); };
    r["rowcol.hiderow"] = [](IconPainter& p) { p.grid(R(3, 3, 18, 18), 3, 3, 1, -1); p.cross(R(3, 9, 6, 6)); };
    r["rowcol.unhidecol"] = [](IconPainter& p) { p.grid(R(3, 3, 18, 18), 3, 3, -1, 1); p.plus(P(12, 6), 6); };
    r["rowcol.unhiderow"] = [](IconPainter& p) { p.grid(R(3, 3, 18, 18), 3, 3, 1, -1); p.plus(P(6, 12), 6); };
    r["rowcol.resetcol"] = [](IconPainter& p) { p.grid(R(3, 3, 18, 18), 3, 3, -1, 1); p.text("=", R(9, 9, 6, 6), 8); };
    r["rowcol.resetrow"] = [](IconPainter& p) { p.grid(R(3, 3, 18, 18), 3, 3, 1, -1); p.text("=", R(9, 9, 6, 6), 8); };
    // Quick sums.
    r["smart.sum"] = letters(QString::fromUtf8("\xce\xa3"), 15);
    r["smart.min"] = letters("min", 8);
    r["smart.max"] = letters("max", 8);
    // The letters beyond ASCII are written as escaped UTF-8 bytes. They have to go through
    // fromUtf8, because one letter takes several bytes.
    r["smart.average"] = letters(QString::fromUtf8("x\xcc\x84"), 14, true, true);
    r["smart.stddev"] = letters(QString::fromUtf8("\xcf\x83"), 15);
    r["smart.variance"] = letters(QString::fromUtf8("\xcf\x83\xc2\xb2"), 13);
    r["smart.count"] = letters("#", 14);
    // Windows.
    r["windos.miniaturize"] = [](IconPainter& p) { p.window(R(3, 3, 18, 13)); p.box(R(9, 17, 6, 5), p.accent()); };
    // Three windows, each 4 further right and down; the last one drawn is in front.
    r["windows.arrangefront"] = [](IconPainter& p) { p.window(R(2, 2, 12, 10)); p.window(R(6, 6, 12, 10)); p.window(R(10, 10, 12, 10)); };
    r["windows.closeerror"] = [](IconPainter& p) { p.window(R(3, 4, 18, 15)); p.text("!", R(3, 7, 10, 12), 10, true, false, kRed); p.cross(R(13, 10, 5, 5)); };
    r["windows.closewindow"] = [](IconPainter& p) { p.window(R(3, 4, 18, 15)); p.cross(R(9, 10, 6, 6)); };
    r["windows.direct"] = [](IconPainter& p) { p.window(R(3, 4, 18, 15)); p.arrow(P(7, 16), P(16, 10), kInk); };
    r["windows.formulabar"] = [](IconPainter& p) { p.window(R(3, 4, 18, 15)); p.box(R(5, 9, 14, 4), kPaper); p.text("f", R(5, 13, 14, 6), 6, true, true); };
    // The whole-number division and remainder are taken before the step of 8.5 is applied, so the
    // squares start at 4 or 12.5 and nowhere between.
    r["windows.settooldefault"] = [](IconPainter& p) { for (int i = 0; i < 4; ++i) p.box(R(4 + (i % 2) * 8.5, 4 + (i / 2) * 8.5, 7, 7), p.accent().lighter(150)); p.text("D", R(4, 4, 16, 16), 8); };
    // Text and background colours.
    for (const char* c : {"black", "blue", "cyan", "dgrey", "green", "lgrey", "magenta", "red", "white", "yellow"}) {
        // Each colour name gives two icons, a letter in that colour and a letter on it. The
        // lambdas copy the colour because this variable ends with each pass.
        const QColor colour = namedColour(c);
        r[std::string("text.") + c] = [colour](IconPainter& p) {
            // A very pale letter would vanish on the light tile, so it gets a dark square behind
            // it. Of these ten colours only white, with lightness 255, passes 200; light grey has
            // 190.
            if (colour.lightness() > 200) p.box(R(4, 4, 16, 16), QColor(70, 70, 80), QColor());
            p.text("A", R(1, 1, 22, 22), 16, true, false, colour);
        };
        // Above a lightness of 120 the letter is dark, otherwise white. Yellow, (250 + 0) / 2 =
        // 125, takes the dark letter, and cyan, with 110, the white one.
        r[std::string("bkg.") + c] = [colour](IconPainter& p) { p.box(R(4, 4, 16, 16), colour, kInk); p.text("A", R(4, 4, 16, 16), 9, true, false, colour.lightness() > 120 ? kInk : QColor(255, 255, 255)); };
    }
    // Matrix arithmetic.
    r["matrix.regress"] = [](IconPainter& p) { p.scatterChart(R(4, 4, 16, 16)); p.line(P(5, 19), P(20, 5), kRed, 1.2); };
    r["matrix.invert"] = letters(QString::fromUtf8("A\xe2\x81\xbb\xc2\xb9"), 11);
    // Tools.
    r["tool.inspector"] = [](IconPainter& p) { p.painter().setPen(QPen(kInk, 1.2)); p.painter().setBrush(kPaper); p.painter().drawEllipse(P(12, 12), 8, 8); p.text("i", R(4, 4, 16, 16), 12, true, false, kBlue); };
    r["tool.toobox"] = [](IconPainter& p) { p.box(R(3, 9, 18, 11), QColor(200, 60, 50)); p.box(R(8, 5, 8, 4), QColor(), kInk, 1.4); p.line(P(3, 13), P(21, 13)); };
    // Links.
    auto link = [](IconPainter& p) {
        p.painter().setPen(QPen(kGrey, 1.8)); p.painter().setBrush(Qt::NoBrush);
        p.painter().drawRoundedRect(R(3, 8, 10, 6), 3, 3); p.painter().drawRoundedRect(R(10, 10, 10, 6), 3, 3);
    };
    // The lambdas hold a copy of link, not a reference, because link is a local of recipes() and
    // they run after it has returned.
    r["Edit-Link-HideMarkers"] = [link](IconPainter& p) { link(p); p.cross(R(15, 3, 5, 5)); };
    r["Edit-Link-LinkInspector"] = [link](IconPainter& p) { link(p); p.text("i", R(14, 1, 9, 9), 9, true, false, kBlue); };
    // Here the box is drawn before the links so that they lie over it; in the icons around it the
    // sign comes on top.
    r["Edit-Link-PasteAndLink"] = [link](IconPainter& p) { p.box(R(3, 3, 8, 6), QColor(200, 160, 100)); link(p); };
    r["Edit-Link-PasteAndLinkButton"] = [link](IconPainter& p) { p.box(R(2, 17, 10, 5), QColor(210, 210, 220)); link(p); };
    r["Edit-Link-PublishSelection"] = [link](IconPainter& p) { link(p); p.arrow(P(12, 8), P(12, 2), kGreen); };
    // Fonts.
    r["Format-Font-CopyFont"] = [](IconPainter& p) { p.text("F", R(1, 1, 14, 16), 12); p.page(R(13, 10, 8, 11)); };
    r["Format-Font-PasteFont"] = [](IconPainter& p) { p.box(R(3, 5, 10, 14), QColor(200, 160, 100)); p.text("F", R(9, 6, 14, 16), 12); };
    r["Format-Font-Subscript"] = [](IconPainter& p) { p.text("x", R(2, 2, 14, 18), 14, false, true); p.text("2", R(12, 11, 10, 10), 8, true, false, p.accent()); };
    r["Format-Font-Superscript"] = [](IconPainter& p) { p.text("x", R(2, 4, 14, 18), 14, false, true); p.text("2", R(12, 2, 10, 10), 8, true, false, p.accent()); };
    r["Format-Font-Underline"] = [](IconPainter& p) { p.text("U", R(1, 0, 22, 20), 14); p.line(P(6, 20), P(18, 20), kInk, 1.5); };
    r["Format-Font-Unscript"] = [](IconPainter& p) { p.text("x", R(2, 2, 20, 20), 14, false, true); p.cross(R(15, 4, 5, 5)); };
    r["Format-StyleTemplate-Default"] = letters("S", 14);
    // Menus and program.
    r["Info-HideMenus"] = [](IconPainter& p) { p.box(R(5, 3, 14, 18), kPaper); p.textLines(R(7, 5, 10, 14), 0, 4); p.cross(R(13, 14, 6, 6)); };
    r["Info-ShowMenus"] = [](IconPainter& p) { p.box(R(5, 3, 14, 18), kPaper); p.textLines(R(7, 5, 10, 14), 0, 4); };
    r["Quit"] = [](IconPainter& p) {
        p.painter().setPen(QPen(p.accent(), 2.0, Qt::SolidLine, Qt::RoundCap)); p.painter().setBrush(Qt::NoBrush);
        // The arc starts at 120 degrees and turns 300, ending at 420, which is 60. The gap of 60
        // degrees is at the top, where the upright bar goes in.
        p.painter().drawArc(R(5, 5, 14, 14), 120 * 16, 300 * 16); p.line(P(12, 3.5), P(12, 11), p.accent(), 2.0);
    };
    r["Tools-Plotwise"] = [](IconPainter& p) { p.barChart(R(4, 6, 12, 14), false, false); p.line(P(14, 10), P(21, 3), kOrange, 2.0); };
    r["Worksheet-SaveAll"] = [](IconPainter& p) { p.disk(R(3, 3, 12, 12)); p.disk(R(9, 9, 12, 12)); };
    // Dropped items.
    r["DragDrop-Extracts"] = letters("Ex", 10);
    r["DragDrop-VScripts"] = letters("Vs", 10);
    r["DragDrop-Queries"] = letters("Qu", 10);
    r["DragDrop-Reports"] = letters("Rp", 10);
    r["DragDrop-Scenarios"] = letters("Sc", 10);
    // Inspectors and preference panes.
    r["inspector.border"] = [](IconPainter& p) { p.grid(R(4, 4, 16, 16), 2, 2); p.box(R(4, 4, 16, 16), QColor(), kRed, 2.0); };
    // The gear at the lower right, also used by most of the other preference icons, is drawn last
    // and covers that corner.
    r["pref.sheetFormat3"] = [](IconPainter& p) { p.grid(R(3, 3, 14, 14)); p.gear(P(17, 17), 5); };
    r["pref.script3"] = [](IconPainter& p) { p.text("{}", R(1, 1, 16, 16), 9); p.gear(P(17, 17), 5); };
    r["pref.keyboard3"] = [](IconPainter& p) {
        p.box(R(2, 7, 20, 11), QColor(220, 220, 228));
        // Keys 2.5 wide stand 3.7 apart; the fifth ends at 20.8, inside the case's right edge at
        // 22.
        for (int i = 0; i < 5; ++i) p.box(R(3.5 + i * 3.7, 9, 2.5, 2.5), kPaper, kInk, 0.6);
        p.box(R(6, 14, 12, 2.5), kPaper, kInk, 0.6);
    };
    r["pref.addins"] = [](IconPainter& p) { p.box(R(4, 6, 12, 12), p.accent().lighter(150)); p.plus(P(17, 17), 7); };
    r["pref.file3"] = [](IconPainter& p) { p.page(R(3, 3, 12, 15)); p.gear(P(17, 17), 5); };
    r["pref.dataBase"] = [](IconPainter& p) { p.cylinder(R(3, 3, 12, 15)); p.gear(P(17, 17), 5); };
    r["pref.quickhelp"] = [](IconPainter& p) { p.text("?", R(1, 1, 16, 16), 12, true, false, kBlue); p.gear(P(17, 17), 5); };
    return r;
}

bool save(const QImage& image, const QString& folder, const std::string& name) {
    // The name comes as the resource tables give it and imageResourceName turns it into the file's
    // name. The format is passed explicitly, so the file is a PNG whatever its name ends in.
    const QString path = folder + "/" + QString::fromStdString(imageResourceName(name));
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

QImage blank(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32);
    // A new QImage has undefined pixels. Clearing it keeps the tile's rounded corners and the
    // space round a cursor transparent.
    image.fill(Qt::transparent);
    return image;
}

// Cursors: black strokes with a white halo on a clear 16 by 16 image.
QImage cursorImage(const std::function<void(QPainter&)>& draw) {
    QImage image = blank(16, 16);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The same drawing runs twice: first white and 3 wide, then black and 1.2 wide, which leaves
    // 0.9 of white on each side. The draw function must not set a pen or brush of its own, or the
    // halo is lost.
    for (int pass = 0; pass < 2; ++pass) {
        painter.setPen(QPen(pass ? Qt::black : Qt::white, pass ? 1.2 : 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(pass ? Qt::black : Qt::white);
        draw(painter);
    }
    return image;
}

void cursorArrow(QPainter& p, QPointF from, QPointF to) {
    p.drawLine(from, to);
    // The shaft's direction as a vector of length 1. The two points must differ, since equal ones
    // would divide by zero.
    const QPointF d = (to - from) / std::hypot(to.x() - from.x(), to.y() - from.y());
    const QPointF n(-d.y(), d.x());
    // The head is 3 long and 4 wide. An arrow from (3, 8) to (14, 8) has its back corners at (11,
    // 10) and (11, 6).
    p.drawPolygon(QPolygonF() << to << to - d * 3 + n * 2 << to - d * 3 - n * 2);
}

}  // namespace

int main(int argc, char** argv) {
    // This has to come before the application object, which picks its platform plugin when it is
    // built. With "offscreen" the tool runs without a display, while the application is still
    // there for drawing text.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The exit code is 2 for wrong arguments, 1 when a drawing is missing or a picture could not
    // be written, and 0 otherwise.
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: vorn_icongen <Resources folder> [<contact sheet.png>]\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const auto table = recipes();
    // Rows of the command table may share an icon; this set lets each one be drawn, saved and put
    // on the contact sheet once.
    std::set<std::string> done;
    std::vector<QImage> drawn;
    bool ok = true;
    forEachCommandResource([&](const CommandResource& row) {
        std::string stem(row.iconFile);
        // The name has to end in an extension of five characters: "edit.copy.tiff" has 14 and
        // leaves the 9 of "edit.copy", which is the key used in recipes().
        stem = stem.substr(0, stem.size() - 5);  // without ".tiff"
        if (!done.insert(stem).second) return;
        const auto recipe = table.find(stem);
        if (recipe == table.end()) {
            std::fprintf(stderr, "no drawing for %s\n", row.iconFile);
            // The loop goes on to the next row, so one run reports every missing drawing and the
            // failure shows in the exit code.
            ok = false;
            return;
        }
        QImage image = blank(24, 24);
        {
            // The inner block ends the painter's life before the image is saved and copied; until
            // then the image is still being painted on. The tile goes first, as the background of
            // the recipe.
            IconPainter painter(image, accentFor(stem));
            painter.tile();
            recipe->second(painter);
        }
        // save stands on the left so that it still runs after an earlier failure. The same order
        // is kept for the other pictures below.
        ok = save(image, folder, row.iconFile) && ok;
        drawn.push_back(image);
    });
    if (argc == 3) {
        // A cell is 26 * 3 = 78 pixels and the icon in it 72, so 6 are left between neighbours.
        constexpr int cols = 20, scale = 3, cell = 26 * scale;
        // Adding cols - 1 before dividing rounds the rows up: 45 icons give 64 / 20 = 3 rows, the
        // last one partly filled.
        QImage sheet(cols * cell, static_cast<int>((drawn.size() + cols - 1) / cols) * cell, QImage::Format_ARGB32);
        sheet.fill(Qt::white);
        QPainter p(&sheet);
        // Fills the sheet row by row: icon 23 goes to column 3 of row 1, at (234, 78).
        for (std::size_t i = 0; i < drawn.size(); ++i)
            p.drawImage(QRect(static_cast<int>(i % cols) * cell, static_cast<int>(i / cols) * cell, 24 * scale, 24 * scale),
                        drawn[i]);
        p.end();
        sheet.save(QString::fromLocal8Bit(argv[2]), "PNG");
    }

    // The order is the link to the names: drawing i is saved under the file name of
    // cursorResource(i), so moving one entry swaps pictures. The list must also be as long as
    // kNumCursors, because a slot left over would hold an empty function, which throws when run.
    const std::function<void(QPainter&)> cursors[kNumCursors] = {
        [](QPainter& p) { p.drawLine(QPointF(2, 2), QPointF(2, 14)); cursorArrow(p, QPointF(3, 8), QPointF(14, 8)); },
        [](QPainter& p) { p.drawLine(QPointF(8, 2), QPointF(8, 14)); cursorArrow(p, QPointF(8, 8), QPointF(14, 8)); cursorArrow(p, QPointF(8, 8), QPointF(2, 8)); },
        [](QPainter& p) { p.drawLine(QPointF(2, 8), QPointF(14, 8)); cursorArrow(p, QPointF(8, 8), QPointF(8, 2)); cursorArrow(p, QPointF(8, 8), QPointF(8, 14)); },
        [](QPainter& p) { p.drawLine(QPointF(2, 1), QPointF(14, 1)); cursorArrow(p, QPointF(8, 2), QPointF(8, 14)); },
        [](QPainter& p) {
            cursorArrow(p, QPointF(6, 6), QPointF(6, 1)); cursorArrow(p, QPointF(6, 6), QPointF(6, 11));
            cursorArrow(p, QPointF(6, 6), QPointF(1, 6)); cursorArrow(p, QPointF(6, 6), QPointF(11, 6));
        },
        [](QPainter& p) {
            // A pointer with its tip at the upper left and a plus sign at the lower right, kept
            // clear of each other for the white halo.
            p.drawPolygon(QPolygonF() << QPointF(1, 1) << QPointF(1, 11) << QPointF(4, 8) << QPointF(8, 8));
            p.drawLine(QPointF(12, 9), QPointF(12, 15)); p.drawLine(QPointF(9, 12), QPointF(15, 12));
        },
    };
    for (int i = 0; i < kNumCursors; ++i) ok = save(cursorImage(cursors[i]), folder, cursorResource(i)->imageFile) && ok;

    // Images other panels name: the split view's knob, the blank command,
    // the shelf slots' shades and the alignment picker's cross-hairs.
    {
        QImage knob = blank(8, 8);
        QPainter p(&knob);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(QColor(80, 80, 90), 1.0));
        p.setBrush(QColor(200, 200, 208));
        p.drawEllipse(QRectF(0.5, 0.5, 7, 7));
        p.setPen(QPen(Qt::white, 1.0));
        // The arc runs from 45 degrees through the upper left to 225, a highlight on the side of
        // the knob where light would fall.
        p.drawArc(QRectF(2, 2, 4, 4), 45 * 16, 180 * 16);
        p.end();
        ok = save(knob, folder, "knob.tiff") && ok;
    }
    {
        QImage image = blank(24, 24);
        QPainter p(&image);
        p.setPen(QPen(QColor(150, 150, 160), 1.0, Qt::DashLine));
        // No brush is set, so only the dashed frame appears, on the same outline as the tile of a
        // real icon.
        p.drawRoundedRect(QRectF(0.5, 0.5, 23, 23), 3, 3);
        p.end();
        ok = save(image, folder, "blankIcon.tiff") && ok;
    }
    // Two pictures that differ only in fill. Each is 68 by 58, and its outline is inset by half
    // the pen's width so the border is not cut.
    for (const auto& [name, colour] : {std::pair{"greyImage.tiff", QColor(170, 170, 175)}, std::pair{"whiteImage.tiff", QColor(250, 250, 250)}}) {
        QImage image = blank(68, 58);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(QColor(120, 120, 130), 1.0));
        p.setBrush(colour);
        p.drawRoundedRect(QRectF(0.5, 0.5, 67, 57), 4, 4);
        p.end();
        ok = save(image, folder, name) && ok;
    }
    {
        QImage image = blank(60, 60);
        QPainter p(&image);
        p.setPen(QPen(QColor(200, 40, 40), 1.0));
        p.drawLine(QPointF(30.5, 4), QPointF(30.5, 56));
        p.drawLine(QPointF(4, 30.5), QPointF(56, 30.5));
        p.drawEllipse(QPointF(30.5, 30.5), 6, 6);
        p.end();
        ok = save(image, folder, "AlignmentGrid-CrossHairs.tiff") && ok;
    }
    // Being on the left of &&, this runs even when something above has failed, so the about
    // pictures do not depend on the icons.
    ok = drawAboutImages(folder) && ok;
    return ok ? 0 : 1;
}
