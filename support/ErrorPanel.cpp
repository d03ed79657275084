/*
 * Shows error messages in a single tool window that is built by the first setError and reused by
 * later ones. The static calls share one instance pointer, and setError looks its key up in a
 * table read when the panel is built. The window's frame is written to the user defaults as it
 * moves or changes size, and is read back during construction.
 */
#include "support/ErrorPanel.h"

#include "support/ResourceStrings.h"
#include "engine/SystemInfo.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/ResourceLocator.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <sstream>

namespace vorn {

namespace {

constexpr const char* kFrameName = "Vorn2ErrorPanel";

// Made on the first message and kept until the program ends.
ErrorPanel*& theInstance() {
    static ErrorPanel* panel = nullptr;
    return panel;
}

std::string frameKey() { return kFrameName; }

void restoreFrame(QWidget& window) {
    // An empty or malformed value fails the extraction, and a width or height of 0 or less is
    // refused; the window then keeps the geometry it has.
    std::istringstream in(UserDefaults::standard().stringForKey(frameKey()));
    int x = 0, y = 0, w = 0, h = 0;
    if (in >> x >> y >> w >> h && w > 0 && h > 0) window.setGeometry(x, y, w, h);
}

// The panel's window: it keeps its frame under the panel's frame name
// whenever it is moved, resized or closed.
class ErrorWindow : public QWidget {
public:
    ErrorWindow() : QWidget(nullptr, Qt::Tool) {}

protected:
    void moveEvent(QMoveEvent* event) override {
        QWidget::moveEvent(event);
        saveFrame();
    }
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        saveFrame();
    }

private:
    void saveFrame() {
        // Geometry set while the window is hidden is not stored, so the default size given in the
        // constructor cannot replace the frame of an earlier run.
        if (!isVisible()) return;
        const QRect g = geometry();
        std::ostringstream out;
        // The order must match restoreFrame: "40 60 360 180" is x 40, y 60, width 360, height 180.
        out << g.x() << ' ' << g.y() << ' ' << g.width() << ' ' << g.height();
        UserDefaults::standard().setString(frameKey(), out.str());
    }
};

}  // namespace

ErrorPanel* ErrorPanel::instance() { return theInstance(); }

void ErrorPanel::setError(const char* key) {
    if (!theInstance()) theInstance() = new ErrorPanel;
    theInstance()->displayError(key);
}

void ErrorPanel::closePanel() {
    if (theInstance()) theInstance()->close();
}

ErrorPanel::ErrorPanel() {
    auto* window = new ErrorWindow;
    window->setWindowTitle(QStringLiteral("Error"));
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->setObjectName(QString::fromLatin1(kFrameName));
    text_ = new QTextEdit(window);
    text_->setReadOnly(true);
    auto* help = new QPushButton(QStringLiteral("More Help"), window);
    QObject::connect(help, &QPushButton::clicked, window, [this, help] { moreHelp(help); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(help);
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(text_);
    layout->addLayout(buttons);
    window->resize(360, 180);
    // Runs after the default resize, so that a stored frame wins over 360 by 180.
    restoreFrame(*window);
    window_ = window;
    strings_ = readStringTable(resourceDirectory(), "ErrorStrings");
}

// The window has no parent to delete it, so the panel does. If it is already gone, the QPointer is
// null and delete does nothing.
ErrorPanel::~ErrorPanel() { delete window_.data(); }

ErrorPanel& ErrorPanel::displayError(const char* key) {
    // A null key becomes an empty name, since a std::string must not be built from a null pointer.
    const std::string name = key ? key : "";
    const auto found = strings_.find(name);
    // A key the table lacks still says what went wrong by its name.
    const std::string& message = found != strings_.end() ? found->second : name;
    text_->setPlainText(QString::fromStdString(message));
    if (window_) {
        window_->show();
        window_->raise();
    }
    doBeep();
    return *this;
}

ErrorPanel& ErrorPanel::close() {
    if (window_) window_->close();
    return *this;
}

ErrorPanel& ErrorPanel::moreHelp(QObject*) { return *this; }

}  // namespace vorn
