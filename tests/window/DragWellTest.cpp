// The drag well: what it offers, what it takes and in which order.
#include "datatools/ui/DragWell.h"

#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

namespace vorn {

TEST(DragWellTest, WhatTheWellOffersFollowsItsTypesAndFiles) {
    DragWell well;
    // The caller owns what makeMimeData returns, so each result goes into a unique_ptr. A well
    // with no types, files or data still gives an object, one without formats.
    std::unique_ptr<QMimeData> empty(well.makeMimeData());
    EXPECT_TRUE(empty->formats().isEmpty());

    // A type without data offers nothing for it (the internal error is logged).
    well.setSupportedTypes({"VornQueryInfoPasteboardType"});
    std::unique_ptr<QMimeData> noData(well.makeMimeData());
    EXPECT_TRUE(noData->formats().isEmpty());
    // The explicit length 3 counts the closing NUL, which a QByteArray made from the C string
    // alone would drop. The bytes have to come out of the well unchanged.
    well.setDragData(QByteArray("{}\0", 3), "VornQueryInfoPasteboardType");
    std::unique_ptr<QMimeData> data(well.makeMimeData());
    EXPECT_EQ(data->data(QStringLiteral("application/x-vorn-VornQueryInfoPasteboardType")), QByteArray("{}\0", 3));
    EXPECT_EQ(well.dragDataForType("Other"), QByteArray());

    // After a file name the well offers and takes only files.
    well.setFilename("/m/Shop.eomodeld");
    EXPECT_TRUE(well.supportedTypes().empty());
    // Setting the file name discards the data stored above as well as the type list, so the old
    // payload cannot be dragged along with the file.
    EXPECT_TRUE(well.dragDataForType("VornQueryInfoPasteboardType").isEmpty());
    std::unique_ptr<QMimeData> files(well.makeMimeData());
    EXPECT_EQ(files->formats(), QStringList{QStringLiteral("text/uri-list")});
    EXPECT_EQ(files->urls().value(0).toLocalFile(), QStringLiteral("/m/Shop.eomodeld"));
    QMimeData typed;
    typed.setData(DragWell::mimeTypeFor("VornQueryInfoPasteboardType"), "x");
    EXPECT_FALSE(well.canTake(&typed));
    well.clear();
    EXPECT_TRUE(well.filenames().empty());
}

TEST(DragWellTest, ADropTakesTheFirstTypeThePasteboardListsAndCallsTheAction) {
    struct Case {
        bool filesFirst;
        bool tookFiles;
    };
    // QMimeData lists formats in the order they were added, so the order of setUrls and setData
    // decides the case. With the files added first the well takes the file and "T" stays empty;
    // with "T" first it takes "payload" and no file name.
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        DragWell well;
        well.setSupportedTypesPlusFile({"T"});
        int actions = 0;
        well.setAction([&](DragWell* sender) {
            EXPECT_EQ(sender, &well);
            ++actions;
        });
        QMimeData drop;
        if (c.filesFirst) drop.setUrls({QUrl::fromLocalFile(QStringLiteral("/a/b.eomodel"))});
        drop.setData(DragWell::mimeTypeFor("T"), "payload");
        if (!c.filesFirst) drop.setUrls({QUrl::fromLocalFile(QStringLiteral("/a/b.eomodel"))});
        ASSERT_TRUE(well.takeDrop(&drop));
        EXPECT_EQ(actions, 1);
        // The two checks are opposites: a drop that offers both kinds fills one and leaves the
        // other empty.
        EXPECT_EQ(!well.filenames().empty(), c.tookFiles);
        EXPECT_EQ(well.dragDataForType("T").isEmpty(), c.tookFiles);
    }
    DragWell well;
    well.setSupportedTypes({"T"});
    QMimeData other;
    other.setData(DragWell::mimeTypeFor("U"), "x");
    EXPECT_FALSE(well.canTake(&other));
    EXPECT_FALSE(well.takeDrop(&other));
}

}  // namespace vorn
