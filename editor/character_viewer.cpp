/*
 * Draws one character of a font centred in a pane and lets two scroll bars change its code and
 * size. Both values belong to the caller: the dialog holds pointers, so a step writes straight
 * into the font's spec or the caller's code. A scroll message goes to StepCode or StepSize, which
 * clamps and stores the value, refreshes the bar and readout, and invalidates the pane. DrawGlyph,
 * run on MsgOwnerDraw, reads the stored values afresh.
 */
#include "editor/character_viewer.h"

#include "base/numbers.h"
#include "editor/dialog_support.h"
#include "editor/preview_pane.h"
#include "engine/font_metrics.h"
#include "engine/graphics_kernel.h"
#include "engine/loaded_font.h"
#include "engine/text_drawing.h"
#include "toolkit/dialog.h"
#include "toolkit/group_box.h"
#include "toolkit/scroll_bar.h"
#include "toolkit/text_button.h"
#include "toolkit/toolkit_ids.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kGlyphPaneId = 3001;
constexpr int kSizeBarId = 3002;
constexpr int kCodeBarId = 3003;
constexpr int kSizeReadoutId = 3004;
constexpr int kCodeReadoutId = 3005;
constexpr int kViewerSection = 130;

class CharacterViewerDialog : public XLibDialog {
public:
    CharacterViewerDialog(WindowBase* owner, LoadedFont* font, std::int16_t* code)
        : XLibDialog(owner, kBlankDialogTemplateId, 3, 1), font_(font), code_(code) {
        LoadDialogTexts(texts_, kViewerSection);
        pane_ = AddOwnerDrawnPane(this, kGlyphPaneId, 4, 4, 300, 300, "");
        codeBar_ = new ScrollBar(this, "", kCodeBarId, 4, 308, 300, 16, 0);
        sizeBar_ = new ScrollBar(this, "", kSizeBarId, 308, 4, 16, 300, 1);
        new XLibGroup(this, texts_[1], 0, 332, 8, 80, 64, kGroupEtched, 0, 0, 0);
        new XLibGroup(this, texts_[2], 0, 332, 88, 80, 64, kGroupEtched, 0, 0, 0);
        sizeReadout_ = new XLibTButton(this, "", kSizeReadoutId, 336, 36, 72, 20,
                                       kTButtonCentred | kTButtonHasHint, 0, 0, 0);
        codeReadout_ = new XLibTButton(this, "", kCodeReadoutId, 336, 116, 72, 20,
                                       kTButtonCentred | kTButtonHasHint, 0, 0, 0);
        AddReservedButton(this, IdHints, 388, 264);
        AddReservedButton(this, IdOk, 348, 296);
    }

    void OnCreated() override {
        SetDialogClientSize(hwnd, 420, 328);
        char title[400];
        // A font without a face name is titled by its file name; snprintf cuts a title that would
        // overrun the buffer.
        std::snprintf(title, sizeof title, "%s [%s]", texts_[0],
                      font_->spec.faceName[0] ? font_->spec.faceName : font_->spec.fileName);
        SetWindowTextA(hwnd, title);
        AddControlFrame(codeBar_);
        AddControlFrame(sizeBar_);
        sizeReadout_->SetHint(texts_[4]);
        codeReadout_->SetHint(texts_[5]);
        // The ranges must be set before ShowCode and ShowSize, because SetScrollPos forces a
        // position into the bar's current range.
        SetScrollRange(codeBar_->hwnd, SB_CTL, 0, 255, FALSE);
        SetScrollRange(sizeBar_->hwnd, SB_CTL, 1, 1000, FALSE);
        ShowCode();
        ShowSize();
    }

    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case WM_HSCROLL:
            // For a scroll bar control lParam carries its window handle, which tells whose message
            // this is; one from another control is swallowed.
            if (reinterpret_cast<HWND>(lParam) == codeBar_->hwnd) StepCode(wParam);
            return 0;
        case WM_VSCROLL:
            if (reinterpret_cast<HWND>(lParam) == sizeBar_->hwnd) StepSize(wParam);
            return 0;
        case MsgOwnerDraw:
            if (static_cast<int>(wParam) == kGlyphPaneId) DrawGlyph();
            return 0;
        default:
            return XLibDialog::HandleMessage(window, message, wParam, lParam);
        }
    }

private:
    // Steps are computed in an int and clamped afterwards, so a step past either end stops at the
    // end: 250 plus a page of 10 gives 260, stored as 255.
    void StepCode(WPARAM wParam) {
        int code = *code_;
        switch (LOWORD(wParam)) {
        case SB_LINELEFT:
            code -= 1;
            break;
        case SB_LINERIGHT:
            code += 1;
            break;
        case SB_PAGELEFT:
            code -= 10;
            break;
        case SB_PAGERIGHT:
            code += 10;
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            // The high word holds the thumb position only for the two thumb codes, and its 16 bits
            // are ample for 0 to 255.
            code = static_cast<short>(HIWORD(wParam));
            break;
        case SB_LEFT:
            code = 0;
            break;
        case SB_RIGHT:
            code = 255;
            break;
        default:
            // Other codes, such as SB_ENDSCROLL, change nothing, so they skip the refresh and
            // repaint.
            return;
        }
        *code_ = static_cast<std::int16_t>(std::clamp(code, 0, 255));
        ShowCode();
        InvalidateRect(pane_->hwnd, nullptr, FALSE);
    }

    // The bar runs from size 1000 at the top (position 1) to size 1 at the
    // bottom.
    void StepSize(WPARAM wParam) {
        // The size stays a float, so line and page steps keep a fraction (10.5 goes to 11.5),
        // while dragging the thumb gives whole sizes.
        float size = font_->spec.size;
        switch (LOWORD(wParam)) {
        case SB_LINEUP:
            size += 1;
            break;
        case SB_LINEDOWN:
            size -= 1;
            break;
        case SB_PAGEUP:
            size += 10;
            break;
        case SB_PAGEDOWN:
            size -= 10;
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            // Mirrors the position into a size: position 989 gives size 12. ShowSize applies the
            // same 1001 minus value, so the two must change together.
            size = static_cast<float>(1001 - static_cast<short>(HIWORD(wParam)));
            break;
        case SB_TOP:
            size = 1000;
            break;
        case SB_BOTTOM:
            size = 1;
            break;
        default:
            return;
        }
        font_->spec.size = std::clamp(size, 1.0f, 1000.0f);
        ShowSize();
        InvalidateRect(pane_->hwnd, nullptr, FALSE);
    }

    void ShowCode() {
        SetScrollPos(codeBar_->hwnd, SB_CTL, *code_, TRUE);
        char text[16];
        std::snprintf(text, sizeof text, "%d", *code_);
        codeReadout_->SetText(text);
    }

    void ShowSize() {
        // The bar takes whole positions, so a fractional size is rounded here for display only;
        // the spec keeps its exact value.
        SetScrollPos(sizeBar_->hwnd, SB_CTL, 1001 - RoundToLong(font_->spec.size), TRUE);
        char text[16];
        std::snprintf(text, sizeof text, "%.0f", font_->spec.size);
        sizeReadout_->SetText(text);
    }

    void DrawGlyph() {
        DrawInPreviewPane(pane_->hwnd, [&](DrawingContext& context, int width, int height) {
            SetPenColor(font_->spec.penColor, false);
            SetFillColor(font_->spec.fillColor, false);
            SetSecondFillColor(font_->spec.fill2Color, false);
            // A one-character string for DrawString. Codes above 127 may turn negative as a char
            // but keep their byte value, while GetCharAdvance is given the plain integer code.
            const char text[2] = {static_cast<char>(*code_), '\0'};
            float ascent = 0, descent = 0;
            GetFontAscentDescent(&context, font_, &ascent, &descent);
            const float advance = GetCharAdvance(&context, font_, *code_);
            // Starts half the advance left of the middle, so the character's advance width is
            // centred, not its visible outline.
            const float x = (width - 1) / 2.0f - advance / 2.0f;
            // Places the baseline so that the span from ascent to descent is centred. With height
            // 301, ascent 80 and descent 20 it lies at 150 + 30 = 180, and the span runs from 100
            // to 200.
            const float y = (height - 1) / 2.0f + (ascent - descent) / 2.0f;
            // Code 0 would make an empty string, so nothing is drawn for it.
            if (text[0]) DrawString(&context, font_, x, y, text);
        });
    }

    // The caller's font, not a copy: a size chosen here remains in it after the dialog ends.
    LoadedFont* font_;
    // Points at the caller's variable, which must outlive the dialog; StepCode keeps it in 0 to
    // 255.
    std::int16_t* code_;
    UiTextTable<10, 1024> texts_;
    XLibTButton* pane_;
    ScrollBar* codeBar_;
    ScrollBar* sizeBar_;
    XLibTButton* sizeReadout_;
    XLibTButton* codeReadout_;
};

} // namespace

std::int16_t RunCharacterViewer(HWND owner, LoadedFont* font, std::int16_t code) {
    if (!font) return 0;
    std::int16_t shown = static_cast<std::int16_t>(std::clamp<int>(code, 0, 255));
    // The size is clamped before the owner is looked up, so it changes in the font even when no
    // viewer can be opened.
    font->spec.size = std::clamp(font->spec.size, 1.0f, 1000.0f);
    WindowBase* ownerObject = FindOwnerObject(owner);
    if (!ownerObject) return shown;
    // The dialog writes every step into shown, so there is no separate result to fetch and no
    // cancel that restores the old code.
    auto* dialog = new CharacterViewerDialog(ownerObject, font, &shown);
    dialog->Create();
    return shown;
}
