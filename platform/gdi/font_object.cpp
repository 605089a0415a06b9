/*
 * Keeps a program's LOGFONT and turns it into a FontInstance when a scale is first asked for.
 * LogicalFont holds the latest realization with the scales it was made for, and goes back to
 * FontInstance::Realize when either changes. Stock fonts are ordinary LogicalFonts built from
 * fixed descriptions, so they are realized in the same way.
 */
#include "platform/gdi/font_object.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

namespace {

// The structure starts zeroed and at most LF_FACESIZE - 1 characters are copied, so the name stays
// terminated.
LOGFONTA StockLogical(LONG height, LONG weight, BYTE pitchAndFamily, const char* face) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = pitchAndFamily;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

} // namespace

// The caller's name may fill the whole array without a terminator.
LogicalFont::LogicalFont(const LOGFONTA& lf) : lf_(lf) {
    lf_.lfFaceName[LF_FACESIZE - 1] = '\0';
}

int LogicalFont::GetObjectData(int size, void* buffer) const {
    if (!buffer) return int(sizeof(LOGFONTA));
    // A short buffer gets the leading part of the structure, a negative size nothing.
    int n = std::clamp(size, 0, int(sizeof(LOGFONTA)));
    std::memcpy(buffer, &lf_, size_t(n));
    return n;
}

std::shared_ptr<FontInstance> LogicalFont::Realized(double xScale, double yScale) {
    xScale = std::fabs(xScale);
    yScale = std::fabs(yScale);
    // A mirrored mapping of -2 reuses the font for 2. A null result is not kept as an answer: the
    // next call tries again.
    if (!realized_ || xScale != xScale_ || yScale != yScale_) {
        realized_ = FontInstance::Realize(lf_, xScale, yScale);
        xScale_ = xScale;
        yScale_ = yScale;
    }
    return realized_;
}

std::shared_ptr<FontObject> MakeStockFont(int index) {
    switch (index) {
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
        // A sans face in a 16-pixel cell, as the system font.
        return std::make_shared<LogicalFont>(
            StockLogical(16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, "System"));
    case ANSI_VAR_FONT:
        return std::make_shared<LogicalFont>(
            StockLogical(12, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif"));
    // The negative height asks for an 11-unit em; the positive heights here give the cell.
    case DEFAULT_GUI_FONT:
        return std::make_shared<LogicalFont>(
            StockLogical(-11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "MS Shell Dlg"));
    case ANSI_FIXED_FONT:
        return std::make_shared<LogicalFont>(
            StockLogical(12, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Courier"));
    case OEM_FIXED_FONT:
        return std::make_shared<LogicalFont>(
            StockLogical(12, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Terminal"));
    case SYSTEM_FIXED_FONT:
        return std::make_shared<LogicalFont>(
            StockLogical(16, FW_BOLD, FIXED_PITCH | FF_MODERN, "Fixedsys"));
    default:
        return nullptr;
    }
}

} // namespace platform
