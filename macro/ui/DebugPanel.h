#pragma once
// The trace panel of a running macro: a text of the statements traced so
// far, a line of help on the keys, Continue and Stop. Each traced statement
// appends its line and waits in a modal run until a button is pressed
// (closing the panel or a break key stops). One shared panel, made on first
// use, kept to the end of the program; its frame is saved in the user
// defaults under "DebugPanel".

#include "engine/CellAddress.h"

#include <QDialog>

#include <functional>
#include <string>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace vorn {

class DebugPanel : public QDialog {
public:
    // The shared panel, made when absent.
    static DebugPanel& shared();
    // Null until first use.
    static DebugPanel* existing();
    // Deletes the shared panel; the next use makes a new one.
    static void destroyShared();

    // Class forwards to the shared panel; those that only change what is
    // there make nothing.
    static void initDebugShared();
    static void freeDebugShared();
    static void clearFromShared(int from);
    static void setDebugShared(const std::string& message, CellAddress at);
    static int dcontinueShared();
    static void setErrorShared(const std::string& message, CellAddress at);
    static void clearShared();

    void initDebug();
    void freeDebug();
    void clear();
    void clearFrom(int from);
    void setDebug(const std::string& message, CellAddress at);
    void setError(const std::string& message, CellAddress at);
    // 1 after Continue (the text is then cleared), 0 after Stop.
    int dcontinue();

    QString text() const;
    QPushButton* continueButton() const { return continueButton_; }
    QPushButton* stopButton() const { return stopButton_; }
    QLabel* helpLabel() const { return help_; }

    // Runs the modal wait instead of exec (tests press a button in it);
    // empty for the modal run. Returns the runner replaced.
    using ModalRunner = std::function<void(DebugPanel&)>;
    static ModalRunner setModalRunner(ModalRunner runner);

protected:
    void hideEvent(QHideEvent* event) override;
    // A break key stops the waiting macro, as Stop does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    DebugPanel();
    void scrollToEnd();

    QPlainTextEdit* text_ = nullptr;
    QLabel* help_ = nullptr;
    QPushButton* continueButton_ = nullptr;
    QPushButton* stopButton_ = nullptr;
    int buttonValue_ = 0;
};

}  // namespace vorn
