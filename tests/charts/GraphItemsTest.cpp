/*
 * Checks the numbered access to a chart's settings, where an item number selects a field of the
 * graph or of its DrawChart. Integers, doubles, texts, ranges, colours and fonts each have their
 * own numbering, so the same number means different things in different calls. Values are written
 * through the item and looked up in the field behind it, then mostly read back through the item.
 * Numbers outside a table change nothing when set and read as a fixed default.
 */
#include "ChartsTestSupport.h"

#include "charts/GraphItems.h"
#include "engine/pFont.h"

namespace vorn {

using GraphItems = ChartsTest;

TEST_F(GraphItems, IntegerItemsReadAndWriteTheirFields) {
    HeldStore store;
    Graph* g = store->newGraphAt(VRect{});
    DrawChart* d = drawChartOf(*g);
    struct Case {
        int item;
        int* field;
    } plain[] = {
        {0, &g->hasClearBkg},      {1, &g->borderWidth},       {2, &g->hasClearLegend}, {3, &g->hasClear3D},
        {4, &d->labelPosition},    {5, &g->topRowLabels},      {6, &g->leftColumnLabels}, {7, &d->displayFormat},
        {8, &d->precision},        {9, &d->xTitleIsCellRef},   {12, &d->secondTitleIsCellRef}, {14, &d->yMajTick},
        {16, &d->xMajTick},        {18, &d->yMinTick},         {20, &d->xMinTick},      {22, &d->autoScale},
        {23, &d->logScale},        {24, &d->xMajHair},         {27, &d->yMinHair},      {28, &d->hasXBorder},
        {29, &d->hasYBorder},      {31, &d->hasBarColumnLine}, {33, &d->scatterGraphType}, {34, &g->singleXRange},
        {35, &d->candleStick},     {36, &d->wireFrame},        {37, &d->legendLocation}, {38, &g->xyDisplayFormat},
        {39, &g->xyPrecision},
    };
    for (const Case& c : plain) {
        // Adding the item number makes each value different, so a write that lands in another
        // item's field is noticed.
        setItemInt(*g, c.item, 1234 + c.item);
        EXPECT_EQ(*c.field, 1234 + c.item) << c.item;
        EXPECT_EQ(getItemInt(*g, c.item), 1234 + c.item) << c.item;
    }
    // Items backed by doubles.
    setItemInt(*g, 30, 60);
    // The item is a whole percentage while the field is a fraction: 60 is stored as 0.6 and reads
    // back as 60.
    EXPECT_DOUBLE_EQ(d->barColumnSize, 0.6);
    EXPECT_EQ(getItemInt(*g, 30), 60);
    // The loop above left this style at 1234 + 14 = 1248. Tick length is derived from the style in
    // force when the size is set, and style 0 takes the full size of 9.
    d->yMajTick = 0;
    setItemInt(*g, 15, 9);
    EXPECT_EQ(d->yMajTickSize, 9.0);
    EXPECT_EQ(d->yMajTickLength, 9.0);
    EXPECT_EQ(getItemInt(*g, 15), 9);
    setItemInt(*g, 32, 3);
    EXPECT_EQ(d->barColumnLineWidth, 3.0);
    d->xMinTickSize = 4.9;
    // Reading a double through an integer item cuts off the fraction and doesn't round.
    EXPECT_EQ(getItemInt(*g, 21), 4);
    // The orientation resizes the matrix at once.
    g->setTypeAndRange(kGraphColumn, at(0, 0), at(4, 1));
    setItemInt(*g, 13, 1);
    g->extraStart[0] = at(10, 0);
    g->extraEnd[0] = at(10, 1);
    // The value is already 1, but writing it again measures the ranges anew and so picks up the
    // extra range put straight into the fields. With orientation 1 that range adds its 2 columns
    // to the 2 of the data range.
    setItemInt(*g, 13, 1);
    EXPECT_EQ(d->cols, 2 + 2);
    // Outside the table.
    for (int item : {40, -1, 1000}) {
        setItemInt(*g, item, 5);
        EXPECT_EQ(getItemInt(*g, item), 0);
    }
}

TEST_F(GraphItems, DoubleTextRangeColourAndFontItems) {
    HeldStore store(3);
    Graph* g = store->newGraphAt(VRect{});
    DrawChart* d = drawChartOf(*g);
    // The order is that of the item numbers, 0 to 7.
    double* doubles[] = {&d->xLabelRot, &d->yLabelRot, &d->xMax, &d->xMin, &d->yMax, &d->yMin, &d->xRot, &d->yRot};
    for (int i = 0; i <= kLastGraphDoubleItem; ++i) {
        setItemDouble(*g, i, 0.5 + i);
        EXPECT_EQ(*doubles[i], 0.5 + i);
        EXPECT_EQ(getItemDouble(*g, i), 0.5 + i);
    }
    EXPECT_EQ(getItemDouble(*g, 8), 0.0);

    setItemString(*g, 2, "Title");
    setItemString(*g, 3, "Second");
    EXPECT_EQ(d->getFirstTitle(), "Title");
    EXPECT_EQ(getItemString(*g, 3), "Second");
    setItemString(*g, -1, "Regions");  // not a reference: kept as a label name
    EXPECT_EQ(getItemString(*g, -1), "Regions");
    EXPECT_EQ(getItemString(*g, 4), "");

    setItemRange(*g, 2, at(5, 0), at(7, 1), 3);
    CellAddress s, e;
    std::uint16_t key = 99;
    getItemRange(*g, 2, s, e, key);
    EXPECT_EQ(s, at(5, 0));
    EXPECT_EQ(key, 3);
    // Setting 99 beforehand shows whether the key gets written. For an unknown item both addresses
    // become none but the key is left alone, so a caller can't rely on it.
    key = 99;
    getItemRange(*g, 7, s, e, key);
    EXPECT_TRUE(s.isNone());
    EXPECT_TRUE(e.isNone());
    EXPECT_EQ(key, 99);

    ColorWord* colours[] = {&g->bkgColor, &g->borderColor, &g->legendColor, &g->threeDColor, &g->colors[0]};
    for (int i = 0; i < 5; ++i) {
        setItemColor(*g, i, 0x100 + static_cast<ColorWord>(i));
        EXPECT_EQ(*colours[i], 0x100u + static_cast<ColorWord>(i));
        EXPECT_EQ(getItemColor(*g, i), 0x100u + static_cast<ColorWord>(i));
    }
    EXPECT_EQ(getItemColor(*g, 5), kBlackColorWord);

    // Font items don't map to slots of the same number. Item 6 belongs to slot 4, which is why
    // setting it below has to show up in fonts[4]; -1 means there is no slot.
    EXPECT_EQ(fontSlotOfItem(0), 2);
    EXPECT_EQ(fontSlotOfItem(6), 4);
    EXPECT_EQ(fontSlotOfItem(7), -1);
    pFont font;
    font.initName("Courier", 14.0f);
    setItemFont(*g, 6, &font);
    // The graph keeps the font's number in the store's table, not the font object.
    EXPECT_EQ(g->fonts[4], store->fonts().findFontNum(&font));
    EXPECT_EQ(getItemFont(*g, 7), nullptr);
    font.free();
}

TEST_F(GraphItems, ElementColoursPastTheChartsColoursChangeNothing) {
    HeldStore store;
    Graph* g = store->newGraphAt(VRect{});
    // Type is set on both objects by hand and no range is given, so the chart keeps its 8 starting
    // colours and index 8 is the first past them.
    g->type = kGraphColumn;
    drawChartOf(*g)->chartType = kGraphColumn;
    setElementColor(*g, 2, 0x0000ff);
    EXPECT_EQ(getElementColor(*g, 2), 0x0000ffu);
    const std::vector<ColorWord> before = drawChartOf(*g)->colors;
    for (int n : {8, 1000000, -3}) {
        setElementColor(*g, n, 0x123456);
        EXPECT_EQ(getElementColor(*g, n), kBlackColorWord);
    }
    EXPECT_EQ(drawChartOf(*g)->colors, before);
}

}  // namespace vorn
