#pragma once
// The PostScript file writer: a print context that writes a DSC-conforming
// PostScript document. Binary object sequences are written as text; text
// written directly goes out as it stands. The document's setup defines the
// fill patterns (guarded by the language level, so a Level 1 printer falls
// back to plain colours) and a Latin-1 copy of every font the pages use.
// Pages are independent: each runs inside its own save and restore.

#include "platform/dps/DrawingContext.h"

#include <ostream>
#include <set>
#include <string>

namespace vorn {

class PostScriptFileContext : public DrawingContext {
public:
    struct Options {
        std::string title = "Untitled";
        double pageWidth = 612;  // points
        double pageHeight = 792; // points
        // Pages drawn with y down from the top-left corner, as flipped views draw.
        bool flipped = true;
    };

    PostScriptFileContext(std::ostream& out, Options options);
    ~PostScriptFileContext() override;

    bool isDrawingToScreen() const override { return false; }

    // Pages begin by themselves when something is drawn; endPage shows the
    // page, and finish writes the trailer (the destructor does when needed).
    void beginPage();
    void endPage();
    void finish();
    int pageCount() const { return pages_; }

    void writePostScript(std::string_view text) override;

protected:
    void executeSequence(const BinaryObjectSequence& sequence) override;
    void selectFont(std::string_view name, const std::array<float, 6>& matrix) override;

private:
    void writeHeader();
    void defineFonts(const std::set<std::string>& fonts);

    std::ostream& out_;
    Options options_;
    bool headerWritten_ = false;
    bool inPage_ = false;
    bool finished_ = false;
    int pages_ = 0;
    std::set<std::string> fontsThisPage_;
    std::set<std::string> fontsInDocument_;
};

}  // namespace vorn
