/*
 * Keeps one shared set of fonts, pens and brushes in a function-local static and counts its users.
 * The first acquire builds the set, after searching for a font size whose text height fits the
 * fixed layouts, and the last release deletes it. In between, the getters translate colour indices
 * and style bits into handles that stay owned by the set: callers select them but must not delete
 * them. Outside that span the font, pen and brush getters return null.
 */
#include "toolkit/ui_objects.h"

#include "base/strings.h"
#include "toolkit/toolkit_settings.h"

#include <cstring>

namespace {

// The layouts are in fixed pixels, so the UI font is sized for 96 pixels per inch whatever the
// screen reports.
constexpr int kUiPixelsPerInch = 96;
constexpr int kMinTextHeight = 12;
constexpr int kMaxTextHeight = 15;
constexpr int kMinFontSize = 1;
constexpr int kMaxFontSize = 72;
constexpr int kMaxFontTries = kMaxFontSize;

constexpr COLORREF kPalette[kUiColorCount] = {
    RGB(0, 0, 0),       RGB(128, 128, 128), RGB(192, 192, 192), RGB(194, 194, 194),
    RGB(255, 255, 255), RGB(0, 0, 128),     RGB(0, 0, 255),     RGB(0, 255, 255),
    RGB(128, 0, 0),     RGB(255, 0, 0),     RGB(255, 255, 192), RGB(0, 128, 0),
    RGB(0, 255, 0)};

UiObjects& Objects() {
    static UiObjects objects;
    return objects;
}

LOGFONTA UiLogFont(int pointSize, int weight) {
    LOGFONTA lf{};
    // A negative height asks for the character height without internal leading: 9 points give
    // -MulDiv(9, 96, 72) = -12.
    lf.lfHeight = -MulDiv(pointSize, kUiPixelsPerInch, 72);
    lf.lfWeight = weight;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfOutPrecision = 5;
    lf.lfClipPrecision = 2;
    lf.lfQuality = 2;
    lf.lfPitchAndFamily = 0;
    CopyString(lf.lfFaceName, GetToolkitSettings().fontFace, sizeof lf.lfFaceName - 1);
    return lf;
}

// The text height of a font of that size, measured on the screen DC.
int MeasureTextHeight(HDC screen, int pointSize) {
    LOGFONTA lf = UiLogFont(pointSize, FW_NORMAL);
    HFONT font = CreateFontIndirectA(&lf);
    if (!font) return 0;
    HGDIOBJ old = SelectObject(screen, font);
    TEXTMETRICA tm{};
    GetTextMetricsA(screen, &tm);
    // A font still selected into a DC cannot be deleted, so the old one goes back first.
    SelectObject(screen, old);
    DeleteObject(font);
    return tm.tmHeight;
}

int DistanceToWantedHeight(int height) {
    if (height < kMinTextHeight) return kMinTextHeight - height;
    if (height > kMaxTextHeight) return height - kMaxTextHeight;
    return 0;
}

// Moves the font size one point at a time until the text height is 12 to 15 pixels. The search
// ends after a bounded number of tries, at the size limits or when it would step back to the
// size it just left (no size fits); then the size that came closest stays.
int FindUiFontSize(HDC screen, int size) {
    size = size < kMinFontSize ? kMinFontSize : size > kMaxFontSize ? kMaxFontSize : size;
    int bestSize = size;
    int bestDistance = -1;
    int previous = 0;
    for (int tries = 0; tries < kMaxFontTries; ++tries) {
        int height = MeasureTextHeight(screen, size);
        int distance = DistanceToWantedHeight(height);
        if (distance == 0) return size;
        // On a tie the earlier size stays. If 9 points measure 11 pixels and 10 points 16, both
        // are 1 off; the step back to 9 equals previous, the loop ends and 9 is returned.
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            bestSize = size;
        }
        // The height is outside 12 to 15 here, so 12 or more means too tall. A failed measurement
        // counts as height 0 and moves the size up.
        int next = height > kMinTextHeight - 1 ? size - 1 : size + 1;
        if (next < kMinFontSize || next > kMaxFontSize || next == previous) break;
        previous = size;
        size = next;
    }
    return bestSize;
}

void CreateUiObjects() {
    UiObjects& o = Objects();
    ToolkitSettings& settings = GetToolkitSettings();
    std::memcpy(o.palette, kPalette, sizeof kPalette);

    HDC screen = GetDC(nullptr);
    // The size found replaces the one in the settings, so later readers see the size in use.
    settings.fontSize = static_cast<std::int16_t>(FindUiFontSize(screen, settings.fontSize));
    LOGFONTA lf = UiLogFont(settings.fontSize, FW_NORMAL);
    o.normalFont = CreateFontIndirectA(&lf);
    lf.lfWeight = FW_BOLD;
    o.boldFont = CreateFontIndirectA(&lf);
    TEXTMETRICA tm{};
    HGDIOBJ old = SelectObject(screen, o.normalFont);
    GetTextMetricsA(screen, &tm);
    SelectObject(screen, old);
    o.textHeight = static_cast<std::int16_t>(tm.tmHeight);
    ReleaseDC(nullptr, screen);

    for (int i = 0; i < kUiColorCount; ++i) {
        // Slot 3 is colour index 4, which GetUiPen maps to pen 1. Width 0 gives a one-pixel pen.
        o.pens[i] = i == 3 ? nullptr : CreatePen(PS_SOLID, 0, kPalette[i]);
        o.brushes[i] = CreateSolidBrush(kPalette[i]);
    }
    o.nullPen = static_cast<HPEN>(GetStockObject(NULL_PEN));
    o.nullBrush = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
}

void DeleteUiObjects() {
    UiObjects& o = Objects();
    DeleteObject(o.normalFont);
    DeleteObject(o.boldFont);
    for (int i = 0; i < kUiColorCount; ++i) {
        if (o.pens[i]) DeleteObject(o.pens[i]);
        DeleteObject(o.brushes[i]);
    }
    std::int16_t refCount = o.refCount;
    // Clears the handles, so a getter called later returns null instead of a deleted object; the
    // count is carried over the reset.
    o = UiObjects{};
    o.refCount = refCount;
}

bool ValidIndex(int index) {
    return index >= 1 && index <= kUiColorCount;
}

} // namespace

COLORREF UiPaletteColor(int index) {
    return ValidIndex(index) ? kPalette[index - 1] : RGB(0, 0, 0);
}

const UiObjects& GetUiObjects() {
    return Objects();
}

void AcquireUiObjects() {
    if (++Objects().refCount > 1) return;
    CreateUiObjects();
}

void ReleaseUiObjects() {
    UiObjects& o = Objects();
    // A release without a matching acquire is ignored, so the count cannot fall below zero and the
    // next acquire builds the set again.
    if (o.refCount <= 0) return;
    if (--o.refCount == 0) DeleteUiObjects();
}

HBRUSH GetUiBrush(int index) {
    if (index == 0) index = GetToolkitSettings().backgroundColor;
    // The value taken from the settings is checked as well: if it is 0 or beyond 13, brush 1 is
    // used.
    return Objects().brushes[ValidIndex(index) ? index - 1 : 0];
}

HPEN GetUiPen(int index) {
    if (index == 0) index = GetToolkitSettings().penColor;
    if (!ValidIndex(index) || index == 4) index = 1;
    return Objects().pens[index - 1];
}

COLORREF GetUiColor(int index) {
    if (index == 0) index = GetToolkitSettings().textColor;
    return UiPaletteColor(index);
}

HFONT GetUiFont(int style) {
    if (style == 0) style = GetToolkitSettings().textStyle;
    return (style & kTextBold) ? Objects().boldFont : Objects().normalFont;
}
