#pragma once
// The shared font panel: one platform font dialog for the whole program,
// made when first asked for. Choosing a font in it (OK) sends it to the
// front workbook window (WorkbookWindow::frontWorkbook), which sets the font
// on its selection; a window that is not the front workbook is left alone.

#include <QFont>
#include <QPointer>

class QFontDialog;

namespace vorn {

class WorkbookWindow;

class FontPanel {
public:
    static FontPanel& shared();

    // Brings the panel to the front showing the font, for the window that
    // asked (the one that acts when no application names a front workbook).
    void orderFront(const QFont& font, WorkbookWindow* asking);
    QFontDialog* dialog();
    // What choosing a font in the panel does.
    void fontChosen(const QFont& font);

private:
    FontPanel() = default;
    QPointer<QFontDialog> dialog_;
    QPointer<WorkbookWindow> asking_;
};

}  // namespace vorn
