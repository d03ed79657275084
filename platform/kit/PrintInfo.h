#pragma once
// The print settings of a job or a report: paper name and size, the margins
// as edge positions of the printable area (left and right as x from the
// paper's left edge, bottom and top as y from its bottom edge), the scaling
// factor and the orientation. Plain C++, so that models without Qt keep one.
//
// On file it is a dictionary of named typed values: "i" the count, then per
// entry the key as an encoded string, a "c" type letter ('s' string, 'f'
// float, 'i' int) and the value. Unknown keys are skipped; values that make
// no sense are replaced as the reader below says.

#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/TypedArchiver.h"
#include "platform/foundation/TypedUnarchiver.h"

#include <cmath>
#include <string>

namespace vorn {

struct PrintInfo {
    std::string paperName = "Letter";
    float paperWidth = 612.0f;
    float paperHeight = 792.0f;
    float leftMargin = 72.0f;
    float rightMargin = 612.0f - 72.0f;
    float topMargin = 792.0f - 72.0f;
    float bottomMargin = 72.0f;
    float scalingFactor = 1.0f;
    int orientation = 0;  // 0 portrait, 1 landscape

    // The one the print panel and sheet prints share.
    static PrintInfo& shared() {
        static PrintInfo info;
        return info;
    }

    // 72-point margins on the current paper.
    void resetMargins() {
        leftMargin = 72.0f;
        rightMargin = paperWidth - 72.0f;
        topMargin = paperHeight - 72.0f;
        bottomMargin = 72.0f;
    }

    // A factor that is not a positive number prints at actual size.
    float scale() const { return std::isfinite(scalingFactor) && scalingFactor > 0.0f ? scalingFactor : 1.0f; }

    void encodeDictionary(TypedArchiver& out) const {
        out.encodeInt(9);
        entry(out, "NSPaperName", paperName);
        entry(out, "NSPaperWidth", paperWidth);
        entry(out, "NSPaperHeight", paperHeight);
        entry(out, "NSLeftMargin", leftMargin);
        entry(out, "NSRightMargin", rightMargin);
        entry(out, "NSTopMargin", topMargin);
        entry(out, "NSBottomMargin", bottomMargin);
        entry(out, "NSPrintScalingFactor", scalingFactor);
        out.encodeString("NSOrientation");
        out.encodeChar('i');
        out.encodeInt(orientation);
    }

    // Raises ArchiveError on a bad count or type; a missing or senseless
    // paper is Letter, a missing or non-positive factor 1.0, and margins that
    // lie outside the paper or cross each other become 72-point margins.
    static PrintInfo decodeDictionary(TypedUnarchiver& in) {
        PrintInfo info;
        info.scalingFactor = 0.0f;
        const std::int32_t count = in.decodeInt();
        if (count < 0 || count > 64) throw ArchiveError("print info: " + std::to_string(count) + " entries");
        bool marginsSeen = false;
        for (std::int32_t i = 0; i < count; ++i) {
            const std::string key = in.decodeString();
            const char type = static_cast<char>(in.decodeChar());
            std::string text;
            float number = 0.0f;
            if (type == 's') text = in.decodeString();
            else if (type == 'f') number = in.decodeFloat();
            else if (type == 'i') number = static_cast<float>(in.decodeInt());
            else throw ArchiveError("print info: value of unknown type for " + key);
            if (key == "NSPaperName") info.paperName = text;
            else if (key == "NSPaperWidth") info.paperWidth = number;
            else if (key == "NSPaperHeight") info.paperHeight = number;
            else if (key == "NSLeftMargin") info.leftMargin = number, marginsSeen = true;
            else if (key == "NSRightMargin") info.rightMargin = number, marginsSeen = true;
            else if (key == "NSTopMargin") info.topMargin = number, marginsSeen = true;
            else if (key == "NSBottomMargin") info.bottomMargin = number, marginsSeen = true;
            else if (key == "NSPrintScalingFactor") info.scalingFactor = number;
            else if (key == "NSOrientation") info.orientation = number != 0.0f ? 1 : 0;
        }
        if (!(info.paperWidth > 0.0f && info.paperWidth < 1e5f && info.paperHeight > 0.0f && info.paperHeight < 1e5f)) {
            info.paperWidth = 612.0f;
            info.paperHeight = 792.0f;
        }
        if (!(std::isfinite(info.scalingFactor) && info.scalingFactor > 0.0f)) info.scalingFactor = 1.0f;
        const bool sound = info.leftMargin >= 0.0f && info.leftMargin < info.rightMargin &&
                           info.rightMargin <= info.paperWidth && info.bottomMargin >= 0.0f &&
                           info.bottomMargin < info.topMargin && info.topMargin <= info.paperHeight;
        if (!marginsSeen || !sound) info.resetMargins();
        return info;
    }

    bool operator==(const PrintInfo&) const = default;

private:
    static void entry(TypedArchiver& out, const char* key, const std::string& value) {
        out.encodeString(key);
        out.encodeChar('s');
        out.encodeString(value);
    }
    static void entry(TypedArchiver& out, const char* key, float value) {
        out.encodeString(key);
        out.encodeChar('f');
        out.encodeFloat(value);
    }
};

}  // namespace vorn
