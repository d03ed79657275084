// The file dialogs of a workbook start in its folder, or in the home folder
// for a new one: never in the folder the program was started from.
#include "WindowTestSupport.h"

#include "window/FileDialogFolder.h"
#include "window/TextDelimiterPanel.h"
#include "workbook/WorkbookMgr.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTimer>

#include <filesystem>

namespace vorn {

namespace {

class FileDialogFolderTest : public WindowTest {
protected:
    FileDialogFolderTest() {
        // The program starts somewhere else than either folder.
        previous = std::filesystem::current_path();
        std::filesystem::create_directories(std::filesystem::path(path("started here")));
        std::filesystem::current_path(path("started here"));
    }
    ~FileDialogFolderTest() override {
        std::filesystem::current_path(previous);
        setDelimitedTextPanel(nullptr);
    }

    // Runs the step, which shows a real file dialog, and gives the folder
    // that dialog showed when it came up (it is then cancelled).
    template <typename Step>
    QString folderShownBy(Step step) {
        QString shown;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<QFileDialog*>(top); dialog && dialog->isVisible()) {
                    shown = QDir(dialog->directory()).canonicalPath();
                    dialog->reject();
                }
        });
        poll.start();
        step();
        return shown;
    }

    std::filesystem::path previous;
};

TEST_F(FileDialogFolderTest, SaveAsAndExportStartInTheWorkbooksFolderOrAtHome) {
    WorkbookWindow::setSavePanel({});  // the real dialog
    setDelimitedTextPanel(nullptr);
    const QString home = QDir(QDir::homePath()).canonicalPath();
    WorkbookWindow* window = newWindow("Book");
    EXPECT_EQ(fileDialogSavePath(window->mgr()), std::filesystem::path(QDir::homePath().toStdString()) / "Book");
    EXPECT_EQ(folderShownBy([&] { EXPECT_FALSE(window->saveAs()); }), home);
    EXPECT_EQ(folderShownBy([&] { EXPECT_FALSE(window->exportTabText()); }), home);

    QDir(dir.path()).mkdir(QStringLiteral("books"));
    ASSERT_TRUE(window->saveAs(path("books/Kept.vorn")));
    const QString books = QDir(dir.filePath(QStringLiteral("books"))).canonicalPath();
    EXPECT_EQ(fileDialogSavePath(window->mgr()), std::filesystem::path(path("books/Kept.vorn")));
    EXPECT_EQ(folderShownBy([&] { EXPECT_FALSE(window->saveAs()); }), books);
    EXPECT_EQ(folderShownBy([&] { EXPECT_FALSE(window->exportTabText()); }), books);
    // Import is shown over no workbook window: it takes the front one's.
    EXPECT_EQ(QString::fromStdString(fileDialogFolderFor(nullptr).string()), books);
    EXPECT_EQ(folderShownBy([&] { EXPECT_FALSE(runDelimitedTextPanel(DelimitedPanelKind::Import, nullptr)); }), books);
}

TEST_F(FileDialogFolderTest, AWorkbookWhoseFolderIsGoneStartsAtHome) {
    WorkbookWindow* window = newWindow("Book");
    QDir(dir.path()).mkdir(QStringLiteral("gone"));
    ASSERT_TRUE(window->saveAs(path("gone/Kept.vorn")));
    std::filesystem::remove_all(path("gone"));
    EXPECT_EQ(fileDialogFolder(&window->mgr()), std::filesystem::path(QDir::homePath().toStdString()));
    EXPECT_EQ(fileDialogFolder(nullptr), std::filesystem::path(QDir::homePath().toStdString()));
}

}  // namespace

}  // namespace vorn
