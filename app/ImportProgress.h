#pragma once
// The progress of a long import: a panel with a bar and a Stop button that
// shows once the import has run for half a second. Between blocks the
// import looks at the user's input: Stop, Escape or Ctrl+. stops it; every
// other key or click meanwhile is dropped, so that nothing else starts
// inside the import; windows still repaint.

#include <cstdint>
#include <memory>
#include <string>

class QProgressDialog;
class QWidget;

namespace vorn {

class ImportProgress {
public:
    ImportProgress(const std::string& fileName, QWidget* parent);
    ~ImportProgress();
    ImportProgress(const ImportProgress&) = delete;
    ImportProgress& operator=(const ImportProgress&) = delete;

    // The import has gone through done of total; false when the user asked
    // it to stop.
    bool step(std::uint64_t done, std::uint64_t total);

private:
    std::unique_ptr<QProgressDialog> panel_;
    bool stopped_ = false;
};

}  // namespace vorn
