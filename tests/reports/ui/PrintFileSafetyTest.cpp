// Printing to a file saves it as a workbook is saved: a fresh temporary
// name that no planted file can take over, the target's permissions kept,
// long names, and targets that are not regular files refused.
#include "tests/window/WindowTestSupport.h"

#include "engine/Sheet.h"
#include "reports/render/PrintJob.h"
#include "reports/ui/ReportPrinting.h"
#include "workbook/WorkbookMgr.h"

#include <QPrintDialog>
#include <QPrinter>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace vorn {

namespace {

// A file that can't be opened gives an empty string, and substr(0, n) of that is empty too, so a
// missing file shows up as a failed comparison and not as an exception.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The temporary stream is destroyed at the end of the statement, which flushes and closes the file
// before the caller goes on to use it.
void writeFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

class PrintFileSafetyTest : public WindowTest {
protected:
    PrintFileSafetyTest() {
        window = newWindow("Book");
        sheet = window->mgr().theSheet();
        sheet->cells.setCellString(makeAddress(0, 0), "printed", 0, nullptr, nullptr, 0);
    }
    PrintJob job() { return sheetPrintJob(window->mgr(), *sheet, makeAddress(0, 0), makeAddress(0, 0), {}, {}); }
    // A directory iterator gives its entries in no set order, so they are sorted for comparison
    // with a literal list. The whole folder is listed, so a leftover temporary file makes these
    // comparisons fail.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path().toStdString()))
            out.push_back(entry.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

    WorkbookWindow* window = nullptr;
    Sheet* sheet = nullptr;
};

}  // namespace

TEST_F(PrintFileSafetyTest, APlantedLinkBesideTheTargetRedirectsNothing) {
    const std::string victim = path("victim.txt");
    writeFile(victim, "precious");
    for (const char* name : {"out.pdf", "out.ps"}) {
        const std::string target = path(name);
        // A writer that opened the target's name plus ".part" would follow this link and overwrite
        // victim.txt.
        std::filesystem::create_symlink(victim, target + ".part");
        ASSERT_TRUE(writePrintJob(job(), target)) << name;
        EXPECT_EQ(readFile(victim), "precious") << name;
        EXPECT_TRUE(std::filesystem::is_symlink(target + ".part")) << name;
        // symlink_status looks at the entry itself. Asking is_regular_file about the path would
        // follow a link and accept one that leads to a regular file.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(target))) << name;
        EXPECT_EQ(readFile(target).substr(0, 2), std::string(name).ends_with(".ps") ? "%!" : "%P") << name;
    }
    EXPECT_EQ(names(), (std::vector<std::string>{"out.pdf", "out.pdf.part", "out.ps", "out.ps.part", "victim.txt"}));
}

TEST_F(PrintFileSafetyTest, AReprintKeepsTheFilesPermissionsAndANewFileIsPrivate) {
    const std::string fresh = path("fresh.pdf");
    ASSERT_TRUE(writePrintJob(job(), fresh));
    struct stat info {};
    ASSERT_EQ(::stat(fresh.c_str(), &info), 0);
    // The mask drops the file type bits of st_mode and leaves the permissions: 0600 is read and
    // write for the owner and nothing for others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const std::string shared = path("shared.ps");
    writeFile(shared, "old");
    // The mode is set explicitly because the one writeFile gives depends on the process's umask.
    ASSERT_EQ(::chmod(shared.c_str(), 0644), 0);
    ASSERT_TRUE(writePrintJob(job(), shared));
    ASSERT_EQ(::stat(shared.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    // The kept mode only means something if the file was written again, so its contents must have
    // changed.
    EXPECT_NE(readFile(shared), "old");
}

TEST_F(PrintFileSafetyTest, ANameOfTheLongestLengthAFolderHoldsPrints) {
    for (const std::size_t length : {std::size_t{252}, std::size_t{255}}) {
        // Two-byte characters, so that shortening for the temporary name
        // must not split one.
        std::string name;
        while (name.size() + 4 + 2 <= length) name += "\xC3\xA9";
        // The x's fill what whole two-byte characters can't. For 252 the loop stops at 248 bytes
        // and none is needed; for 255 it stops at 250 and one x brings the name, with its
        // four-byte ending, to 255.
        name += std::string(length - 4 - name.size(), 'x') + ".pdf";
        ASSERT_EQ(name.size(), length);
        const std::string target = path(name.c_str());
        std::string error;
        EXPECT_TRUE(writePrintJob(job(), target, &error)) << length << ": " << error;
        EXPECT_EQ(readFile(target).substr(0, 5), "%PDF-") << length;
        // One entry means the temporary file is gone. The target is removed afterwards so that the
        // next length starts with an empty folder too.
        EXPECT_EQ(names().size(), 1u) << length;
        std::filesystem::remove(target);
    }
}

TEST_F(PrintFileSafetyTest, ATargetThatIsNotARegularFileIsRefusedAndKept) {
    const std::string fifo = path("pipe.pdf");
    // A plain open of a FIFO for writing waits for a reader, and there is none here, so a job that
    // opened the target before checking its type would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = path("folder.ps");
    std::filesystem::create_directory(folder);
    const std::pair<std::string, std::string> cases[] = {{fifo, "it is not a regular file"},
                                                         {folder, "it is a folder"}};
    for (const auto& [target, reason] : cases) {
        std::string error;
        EXPECT_FALSE(writePrintJob(job(), target, &error)) << target;
        EXPECT_EQ(error, "cannot save to " + target + ": " + reason);
    }
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    // Nothing was added beside the two targets, so a refusal leaves no temporary file either.
    EXPECT_EQ(names(), (std::vector<std::string>{"folder.ps", "pipe.pdf"}));
}

TEST_F(PrintFileSafetyTest, FilePrintToAFifoTellsTheUserAsTheWorkbookSaveDoes) {
    const std::string fifo = path("pipe.pdf");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The runner takes the place of the dialog: it sets the output file and returns Accepted, as
    // if the user had chosen the FIFO and pressed Print.
    setPrintDialogRunner([&](QPrintDialog& dialog) {
        dialog.printer()->setOutputFileName(QString::fromStdString(fifo));
        return int(QDialog::Accepted);
    });
    window->performCommand("print:", nullptr);
    // The lambda refers to locals of this test, so it is taken out once the command has run.
    setPrintDialogRunner({});
    ASSERT_EQ(alerts.alerts().size(), 1u);
    EXPECT_EQ(alerts.alerts()[0].title, "File IO Error:");
    EXPECT_EQ(alerts.alerts()[0].message, "cannot save to " + fifo + ": it is not a regular file");
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

}  // namespace vorn
