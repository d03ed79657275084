/*
 * Asks for a file to import or export along with two delimiter texts. runDelimitedTextPanel calls
 * whichever panel function is installed, at first the one here that adds a row of two fields to a
 * Qt file dialog. The two texts are function-local statics handed out by reference: the dialog
 * fills its fields from them and writes back what was typed. They keep the typed form, and nothing
 * here turns an escape into its character.
 */
#include "window/TextDelimiterPanel.h"

#include "window/FileDialogFolder.h"
#include "window/WorkbookWindow.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QWidget>

#include <utility>

namespace vorn {

namespace {

// The dialog of the toolkit's own, whose layout takes the delimiter row.
std::optional<DelimitedFileChoice> fileDialogPanel(DelimitedPanelKind kind, QWidget* parent) {
    const bool importing = kind == DelimitedPanelKind::Import;
    QFileDialog dialog(parent, importing ? QStringLiteral("Import") : QStringLiteral("Export"));
    // A native dialog has no Qt layout, so the grid looked up below would be missing and the
    // delimiter row would have no place.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(importing ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(importing ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // The folder of the workbook the dialog is for: the window it is shown
    // over, else (Import, from the menu's window) the front workbook.
    const QWidget* top = parent ? parent->window() : nullptr;
    const auto* book = dynamic_cast<const WorkbookWindow*>(top);
    dialog.setDirectory(QString::fromStdString(fileDialogFolderFor(book).string()));

    auto* fields = new QWidget(&dialog);
    auto* row = new QHBoxLayout(fields);
    row->setContentsMargins(0, 0, 0, 0);
    auto* column = new QLineEdit(QString::fromStdString(textColumnDelimiter()), fields);
    auto* line = new QLineEdit(QString::fromStdString(textRowDelimiter()), fields);
    column->setObjectName(QStringLiteral("colDelim"));
    line->setObjectName(QStringLiteral("rowDelim"));
    row->addWidget(new QLabel(QStringLiteral("Column delimiter:"), fields));
    row->addWidget(column);
    row->addWidget(new QLabel(QStringLiteral("Row delimiter:"), fields));
    row->addWidget(line);
    // The row goes below the dialog's last one, and a column span of -1 stretches it to the grid's
    // right edge, whatever the number of columns.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) grid->addWidget(fields, grid->rowCount(), 0, 1, -1);

    const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    // Stored before the result is tested, so delimiters typed into a cancelled dialog are still
    // there next time.
    textColumnDelimiter() = column->text().toStdString();
    textRowDelimiter() = line->text().toStdString();
    if (!chosen) return std::nullopt;
    return DelimitedFileChoice{dialog.selectedFiles().front().toStdString(), textColumnDelimiter(),
                               textRowDelimiter()};
}

DelimitedTextPanel& installedPanel() {
    static DelimitedTextPanel panel = fileDialogPanel;
    return panel;
}

}  // namespace

std::string& textColumnDelimiter() {
    // Two characters, a backslash and a t, not a tab.
    static std::string text = "\\t";
    return text;
}

std::string& textRowDelimiter() {
    static std::string text = "\\n";
    return text;
}

void setDelimitedTextPanel(DelimitedTextPanel panel) {
    // Calling an empty std::function throws, so null is swapped for the default and the installed
    // panel can be called untested.
    installedPanel() = panel ? std::move(panel) : DelimitedTextPanel(fileDialogPanel);
}

std::optional<DelimitedFileChoice> runDelimitedTextPanel(DelimitedPanelKind kind, QWidget* parent) {
    return installedPanel()(kind, parent);
}

}  // namespace vorn
