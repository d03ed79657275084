// The details window's text fields: what ending an edit stores, and when
// the field stays in editing.
#include "datatools/AQuery.h"
#include "datatools/ui/DragWell.h"
#include "datatools/ui/QueryDetails.h"
#include "engine/ReferenceText.h"

#include <QApplication>

#include <QLineEdit>
#include <QPlainTextEdit>

#include <filesystem>

namespace vorn {

bool QueryDetails::textShouldEndEditing(QWidget* field) {
    if (!currentQuery_ || reading_) return true;
    if (field == c_.sqlText) {
        currentQuery_->setSQL(c_.sqlText->toPlainText().toStdString());
        c_.sqlText->document()->setModified(false);
        informDelegateQueryChanged();
        return true;
    }
    auto* line = qobject_cast<QLineEdit*>(field);
    if (!line) return true;
    const std::string text = line->text().toStdString();
    if (line == c_.queryName) {
        if (text == currentQuery_->name && !line->isModified()) return true;
        const std::string old = currentQuery_->name;
        if (delegate_ && !delegate_->queryNameWillChangeTo(old, text)) return false;
        line->setModified(false);
        currentQuery_->setName(text);
        if (delegate_) delegate_->queryNameDidChangeTo(old, text);
        return true;
    }
    if (line == c_.range && text.size() > kMaxAddressTextLength) {
        // Too long for a reference and no label name either: refused.
        QApplication::beep();
        return false;
    }
    line->setModified(false);
    if (line == c_.range) {
        currentQuery_->setRange(text);
        informDelegateQueryChanged();
        return true;
    }
    if (line == c_.rangeName) {
        currentQuery_->setLabel(text);
        informDelegateQueryChanged();
        return true;
    }
    if (line == c_.modelFileText) {
        currentQuery_->setModelPath(text);
        informDelegateQueryChanged();
        std::error_code error;
        if (!isModelFileName(text) || !std::filesystem::exists(text, error)) {
            // The text stays stored as the model path all the same.
            line->setModified(true);
            return false;
        }
        c_.modelFileWell->setFilename(text);
        return true;
    }
    return true;
}

}  // namespace vorn
