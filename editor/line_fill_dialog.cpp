/*
 * Edits the caller's GxAttributes record in place. A control's notice passes through HandleMessage
 * to Command, which stores the value, adjusts fields that depend on it and, where the set of
 * visible controls may change, runs Layout. The owner-drawn panes read the same record when they
 * repaint. While the code itself sets controls, filling_ keeps their notices from being taken as
 * edits. RunLineFillStyleDialog brings the record into range first, keeps a copy from before that,
 * and uses it either to report the changes or to restore the record.
 */
#include "editor/line_fill_dialog.h"

#include "base/numbers.h"
#include "editor/colour_picker.h"
#include "editor/colour_swatches.h"
#include "editor/dialog_support.h"
#include "engine/drawing_context.h"
#include "toolkit/combo_box.h"
#include "toolkit/dialog.h"
#include "toolkit/spin_button.h"
#include "toolkit/ui_objects.h"

#include <algorithm>
#include <memory>
#include <new>

namespace {

// The ids route notices to Command and paint requests to Paint. The three label ids at the end
// appear in neither.
enum ControlId {
    kFillTypeCombo = 2001,
    kPenButton = 2002,
    kFillButton = 2003,
    kFill2Button = 2004,
    kPatternPane = 2005,
    kWidthSpin = 2006,
    kFinenessSpin = 2007,
    kPenSwatch = 2008,
    kFillSwatch = 2009,
    kFill2Swatch = 2010,
    kPreview = 2011,
    kGradientTypeSpin = 2012,
    kOffsetXSpin = 2013,
    kOffsetYSpin = 2014,
    kStepsSpin = 2015,
    kAngleSpin = 2016,
    kAngleLabel = 2017,
    kOffsetXLabel = 2018,
    kOffsetYLabel = 2019,
};

constexpr int kWidth = 484;
constexpr int kFullHeight = 300;
// The height without the gradient controls. What lies below it is hidden by Layout, and the
// buttons move up.
constexpr int kPlainHeight = 152;
constexpr std::uint16_t kStyleBits = 0x00FF; // the pattern; the bits above it (arrowheads) stay

// The five rows of the pattern pane: the style each row sets, its pen.
constexpr int kRowStyles[5] = {0, 2, 8, 1, 5};
// Parallel to kRowStyles: a row shows the pen and sets the style of the same index.
constexpr int kRowPens[5] = {PS_SOLID, PS_DOT, PS_DASH, PS_DASHDOT, PS_DASHDOTDOT};

// Finds the row to mark for a stored style. Several styles share a row, but each value in
// kRowStyles leads back to its own row. Clicking the row of style 3 therefore stores 2, while the
// mark stays where it was.
int PatternRow(int style) {
    switch (style) {
    case 2:
    case 3:
    case 4:
    case 7:
        return 1;
    case 8:
    case 9:
        return 2;
    case 1:
    case 10:
    case 11:
        return 3;
    case 5:
    case 6:
        return 4;
    default:
        return 0;
    }
}

int Pattern(const GxAttributes& a) {
    return a.lineStyle & kStyleBits;
}

// Replaces the low byte and keeps the rest: 0x0203 with style 8 becomes 0x0208. The style must fit
// in the low byte, or it would alter the bits above.
void SetPattern(GxAttributes& a, int style) {
    a.lineStyle = static_cast<std::uint16_t>((a.lineStyle & ~kStyleBits) | style);
}

// Clamping comes before the narrowing, so a large int cannot wrap, provided both limits fit in 16
// bits.
std::int16_t Clamp16(int value, int low, int high) {
    return static_cast<std::int16_t>(std::clamp(value, low, high));
}

// Works on the caller's record by reference, so edits reach it at once. Undoing them after a
// cancel is left to RunLineFillStyleDialog.
class LineFillStyleDialog : public XLibDialog {
public:
    LineFillStyleDialog(WindowBase* owner, GxAttributes* attributes, const char* caption)
        : XLibDialog(owner, kBlankDialogTemplateId, 3, 1), a_(*attributes), caption_(caption) {
        // The texts must be loaded before anything else here, because the lists and controls below
        // take pointers into them.
        LoadDialogTexts(texts_, 560);
        // The lists are members rather than locals, so they live as long as the dialog whose spin
        // buttons are given them.
        for (int k = 0; k < 5; ++k) fillTypes_[k] = texts_[40 + k];
        for (int k = 0; k < 3; ++k) gradientTypes_[k] = texts_[48 + k];
        for (int k = 0; k < 13; ++k) widths_[k] = texts_[52 + k];
        for (int k = 0; k < 4; ++k) finenesses_[k] = texts_[66 + k];

        AddDialogLabel(this, texts_[1], 16, 8, 140, 16);
        combo_ = new ComboBox(this, "", kFillTypeCombo, 16, 28, 140, 120, CBS_DROPDOWNLIST, 0, 0);
        penButton_ = Button(texts_[2], kPenButton, 16, 80, texts_[21]);
        penSwatch_ = Swatch(kPenSwatch, 116, 80, texts_[22]);
        fillButton_ = Button(texts_[3], kFillButton, 16, 112, texts_[23]);
        fillSwatch_ = Swatch(kFillSwatch, 116, 112, texts_[24]);
        fill2Button_ = Button(texts_[4], kFill2Button, 16, 144, texts_[25]);
        fill2Swatch_ = Swatch(kFill2Swatch, 116, 144, texts_[26]);
        gradientLabel_ = AddDialogLabel(this, texts_[10], 16, 176, 140, 16);
        gradientType_ = ListSpin(kGradientTypeSpin, 16, 196, 140, gradientTypes_, 3, texts_[34]);
        stepsLabel_ = AddDialogLabel(this, texts_[11], 16, 228, 72, 24);
        steps_ = NumberSpin(kStepsSpin, 96, 228, 10, 1000, 1, texts_[37]);
        angleLabel_ = Label(kAngleLabel, texts_[12], 16, 260);
        angle_ = NumberSpin(kAngleSpin, 96, 260, 0, 360, 5, texts_[38]);
        AddDialogLabel(this, texts_[7], 174, 8, 140, 16);
        width_ = ListSpin(kWidthSpin, 174, 28, 140, widths_, 13, texts_[32]);
        AddDialogLabel(this, texts_[8], 174, 60, 140, 16);
        pattern_ = new XLibTButton(this, "", kPatternPane, 174, 80, 140, 56,
                                   kTButtonOwnerDraw | kTButtonSunkenFrame, 0, 0, 0);
        pattern_->SetHint(texts_[31]);
        offsetXLabel_ = Label(kOffsetXLabel, texts_[13], 174, 196);
        offsetX_ = NumberSpin(kOffsetXSpin, 254, 196, -100, 100, 1, texts_[35]);
        offsetYLabel_ = Label(kOffsetYLabel, texts_[14], 174, 228);
        offsetY_ = NumberSpin(kOffsetYSpin, 254, 228, -100, 100, 1, texts_[36]);
        AddDialogLabel(this, texts_[9], 330, 8, 140, 16);
        fineness_ = ListSpin(kFinenessSpin, 330, 28, 140, finenesses_, 4, texts_[33]);
        preview_ = new XLibTButton(this, "", kPreview, 330, 68, 140, 140,
                                   kTButtonOwnerDraw | kTButtonSunkenFrame, 0, 0, 0);
        preview_->SetHint(texts_[39]);
        // These three are placed for the full height, and Layout moves them for the height in use.
        hints_ = AddReservedButton(this, IdHints, 444, kFullHeight - 80);
        ok_ = AddReservedButton(this, IdOk, 332, kFullHeight - 40);
        cancel_ = AddReservedButton(this, IdCancel, 404, kFullHeight - 40);
    }

    void OnCreated() override {
        // The items are added in the order of the fill types, so an item's index is the renderType
        // it stands for. They must be there before the selection is set.
        for (const char* item : fillTypes_)
            SendMessageA(combo_->hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        SetWindowTextA(hwnd, caption_ ? caption_ : "");
        // Without the flag, a notice sent while one control is being set could run Command and
        // write back values from controls not yet set.
        filling_ = true;
        SendMessageA(combo_->hwnd, CB_SETCURSEL, static_cast<WPARAM>(a_.renderType), 0);
        width_->SetIndex(a_.lineWidth);
        fineness_->SetIndex(a_.bezier);
        gradientType_->SetIndex(a_.gradientType);
        offsetX_->SetValue(a_.gradientXOffset);
        offsetY_->SetValue(a_.gradientYOffset);
        steps_->SetValue(a_.gradientSteps);
        filling_ = false;
        // Comes last and also sets the angle, whose range depends on the gradient type.
        Layout();
    }

    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
        const int id = LOWORD(wParam);
        switch (message) {
        case MsgOwnerDraw:
            Paint(id);
            return 0;
        case WM_LBUTTONDOWN:
            // A click on the pane arrives with its control id in wParam and -1 in lParam, where an
            // ordinary button message carries key flags and coordinates.
            if (id == kPatternPane && lParam == -1) {
                PatternClicked();
                return 0;
            }
            break;
        case WM_SETCURSOR:
            // For WM_SETCURSOR, wParam is the window under the pointer and the high word of lParam
            // is the mouse message. The combo box has its hint text supplied here, and any other
            // window passes null for both.
            if (HIWORD(lParam) == WM_MOUSEMOVE)
                ShowHint(reinterpret_cast<HWND>(wParam) == combo_->hwnd ? combo_ : nullptr,
                         reinterpret_cast<HWND>(wParam) == combo_->hwnd ? texts_[20] : nullptr);
            break;
        case WM_COMMAND:
            // A command that is not handled falls through to the base class, as does every notice
            // that arrives while filling_ is set.
            if (!filling_ && Command(id, HIWORD(wParam))) {
                // The preview is repainted after every handled command except a change of
                // fineness.
                if (id != kFinenessSpin) RepaintPreview();
                return 0;
            }
            break;
        default:
            break;
        }
        return XLibDialog::HandleMessage(window, message, wParam, lParam);
    }

private:
    XLibTButton* Button(const char* text, int id, int left, int top, const char* hint) {
        auto* button = new XLibTButton(this, text, id, left, top, 92, 24,
                                       kTButtonPush | kTButtonFrame | kTButtonCentred, 0, 0, 0);
        button->SetHint(hint);
        return button;
    }
    XLibTButton* Swatch(int id, int left, int top, const char* hint) {
        auto* swatch = new XLibTButton(this, "", id, left, top, 40, 24,
                                       kTButtonOwnerDraw | kTButtonSunkenFrame, 0, 0, 0);
        swatch->SetHint(hint);
        return swatch;
    }
    XLibTButton* Label(int id, const char* text, int left, int top) {
        return new XLibTButton(this, text, id, left, top, 72, 24, kTButtonLeft, 0, 0, 0);
    }
    // Steps through a list of texts, so its value is an index and the numeric range is left at
    // zero.
    XLibSpinButton* ListSpin(int id, int left, int top, int width, const char* const* list,
                             int count, const char* hint) {
        auto* spin =
            new XLibSpinButton(this, "", id, left, top, width, 24, kSpinSunkenFrame, 3, 0, 0, 0, 0,
                               0, 0, "", list, static_cast<std::int16_t>(count), 0);
        spin->SetHint(hint);
        return spin;
    }
    // Starts at the low end of its range. The record's values are put in by OnCreated and, for the
    // angle, by Layout.
    XLibSpinButton* NumberSpin(int id, int left, int top, float low, float high, float step,
                               const char* hint) {
        auto* spin = new XLibSpinButton(this, "", id, left, top, 60, 24, kSpinSunkenFrame, 3, 0,
                                        low, high, step, 0, low, "", nullptr, 0, 0);
        spin->SetHint(hint);
        return spin;
    }

    // Types above 2 count as gradients. The fill type combo can choose 3 and 4, and the record may
    // come in with up to 6.
    bool IsGradient() const { return a_.renderType > 2; }

    // Shows the controls of the fill type and sizes the dialog for them.
    void Layout() {
        const bool gradient = IsGradient();
        penButton_->SetText(texts_[2]);
        // The first fill button and its swatch serve both modes, so their texts and hints change
        // with the fill type.
        fillButton_->SetText(texts_[gradient ? 5 : 3]);
        fillButton_->SetHint(texts_[gradient ? 27 : 23]);
        fillSwatch_->SetHint(texts_[gradient ? 28 : 24]);
        fill2Button_->SetText(texts_[gradient ? 6 : 4]);
        fill2Button_->SetHint(texts_[gradient ? 29 : 25]);
        fill2Swatch_->SetHint(texts_[gradient ? 30 : 26]);
        for (WindowBase* control :
             std::initializer_list<WindowBase*>{fill2Button_, fill2Swatch_, gradientLabel_,
                                                gradientType_, stepsLabel_, steps_, preview_})
            ShowChild(control, gradient);
        // Gradient type 0 has no offsets and type 1 has no angle, so the two groups are shown by
        // separate tests.
        const bool offsets = gradient && a_.gradientType != 0;
        for (WindowBase* control :
             std::initializer_list<WindowBase*>{offsetXLabel_, offsetX_, offsetYLabel_, offsetY_})
            ShowChild(control, offsets);
        filling_ = true;
        // The range is set before the value, because the step differs by gradient type: 5 degrees,
        // or 90 for type 0. For type 0 the shown angle is rounded up to a quarter turn: 45 gives
        // 134 / 90 * 90 = 90, 90 stays 90 and 91 becomes 180. Only the control gets the rounded
        // value here, not the record.
        if (a_.gradientType != 0) {
            angle_->SetRange(0, 360, 5, 0);
            angle_->SetValue(a_.gradientAngle);
        } else {
            angle_->SetRange(0, 360, 90, 0);
            angle_->SetValue(static_cast<float>((a_.gradientAngle + 89) / 90 * 90));
        }
        filling_ = false;
        ShowChild(angleLabel_, gradient && a_.gradientType != 1);
        ShowChild(angle_, gradient && a_.gradientType != 1);
        const int height = gradient ? kFullHeight : kPlainHeight;
        // The buttons below are placed from the bottom edge, so they take the same height as the
        // client area. At the plain height OK and Cancel sit at 112 and the hints button at 72.
        SetDialogClientSize(hwnd, kWidth, height);
        MoveChild(ok_, 332, height - 40);
        MoveChild(cancel_, 404, height - 40);
        MoveChild(hints_, 444, height - 80);
        RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        for (XLibSpinButton* spin :
             {gradientType_, steps_, angle_, width_, offsetX_, offsetY_, fineness_})
            InvalidateRect(spin->edit->hwnd, nullptr, TRUE);
    }

    // Brings the combo box into line after the code, not the user, has changed the fill type.
    void ShowFillType() {
        filling_ = true;
        SendMessageA(combo_->hwnd, CB_SETCURSEL, static_cast<WPARAM>(a_.renderType), 0);
        filling_ = false;
    }

    // Choosing an outline colour or width gives a fill-only object its outline back, and a fill
    // colour gives an outline-only object its fill.
    void FromFillOnly() {
        if (a_.renderType != RenderFill) return;
        a_.renderType = 1;
        ShowFillType();
    }

    CmykColor Pick(CmykColor color, XLibTButton* swatch) {
        const CmykColor chosen = RunColorPicker(hwnd, color);
        // Invalidating only marks the swatch for repainting. The caller stores the returned colour
        // before the paint message is handled, so the new colour is the one drawn.
        InvalidateRect(swatch->hwnd, nullptr, TRUE);
        return chosen;
    }

    // Rounds the spin's value to a whole number. The callers clamp the result before storing it.
    static int Whole(XLibSpinButton* spin) { return RoundToLong(spin->GetValue()); }

    // Stores the value of the control that sent the notice. The result tells HandleMessage whether
    // the notice was dealt with here.
    bool Command(int id, int code) {
        switch (id) {
        case kFillTypeCombo:
            // The combo box sends other notices too, such as opening and closing its list, and
            // those go on to the base class.
            if (code != CBN_SELCHANGE) return false;
            a_.renderType =
                Clamp16(static_cast<int>(SendMessageA(combo_->hwnd, CB_GETCURSEL, 0, 0)), 0, 4);
            // Picking a fill type can switch between the plain and gradient forms, so the whole
            // layout is redone and not just the preview.
            Layout();
            return true;
        case kPenButton:
            a_.penColor = Pick(a_.penColor, penSwatch_);
            FromFillOnly();
            return true;
        case kFillButton:
            a_.fillColor = Pick(a_.fillColor, fillSwatch_);
            // Types 0 and 1 are both plain, so the layout stays as it is and only the combo box
            // needs updating.
            if (a_.renderType == 0) {
                a_.renderType = 1;
                ShowFillType();
            }
            return true;
        case kFill2Button:
            a_.fill2Color = Pick(a_.fill2Color, fill2Swatch_);
            return true;
        case kWidthSpin:
            a_.lineWidth = width_->GetIndex();
            FromFillOnly();
            // A width index above 0 and a pattern other than solid exclude each other. Here the
            // width wins and the pattern goes back to 0, while PatternClicked does the reverse.
            if (a_.lineWidth != 0 && Pattern(a_) != 0) {
                SetPattern(a_, 0);
                InvalidateRect(pattern_->hwnd, nullptr, TRUE);
            }
            return true;
        case kFinenessSpin:
            a_.bezier = fineness_->GetIndex();
            return true;
        case kGradientTypeSpin:
            a_.gradientType = gradientType_->GetIndex();
            // The gradient type decides whether the offsets and the angle are shown and how far
            // the angle steps.
            Layout();
            return true;
        case kOffsetXSpin:
            a_.gradientXOffset = Clamp16(Whole(offsetX_), -100, 100);
            return true;
        case kOffsetYSpin:
            a_.gradientYOffset = Clamp16(Whole(offsetY_), -100, 100);
            return true;
        case kStepsSpin:
            a_.gradientSteps = Clamp16(Whole(steps_), 10, 1000);
            return true;
        case kAngleSpin:
            a_.gradientAngle = Clamp16(Whole(angle_), 0, 360);
            return true;
        default:
            return false;
        }
    }

    // Finds the row from the pointer's position in the dialog, since the message carries no
    // coordinates. Rows are 9 pixels high and begin 4 below the pane's top: with the top at 80, a
    // click at 103 has an offset of 19, so row 2 and style 8.
    void PatternClicked() {
        POINT p{};
        GetCursorPos(&p);
        ScreenToClient(hwnd, &p);
        const int offset = p.y - pattern_->y - 4;
        // The negative test is needed because integer division would turn -5 / 9 into row 0.
        // Offsets of 45 and more lie below the last row.
        if (offset < 0 || offset / 9 > 4) return;
        SetPattern(a_, kRowStyles[offset / 9]);
        InvalidateRect(pattern_->hwnd, nullptr, TRUE);
        FromFillOnly();
        // Choosing any row, the solid one included, sets the width to index 0. The flag keeps the
        // spin's notice from running the width branch of Command, which would treat it as an edit.
        if (a_.lineWidth != 0) {
            a_.lineWidth = 0;
            filling_ = true;
            width_->SetIndex(0);
            filling_ = false;
        }
        // This click does not pass through Command, so the repaint that HandleMessage does after a
        // command has to be asked for here.
        RepaintPreview();
    }

    void RepaintPreview() {
        // The preview is hidden for plain fill types, and Layout redraws it when it is shown
        // again.
        if (IsWindowVisible(preview_->hwnd)) InvalidateRect(preview_->hwnd, nullptr, TRUE);
    }

    void Paint(int id) {
        switch (id) {
        case kPenSwatch:
            PaintSwatch(penSwatch_, a_.penColor);
            break;
        case kFillSwatch:
            PaintSwatch(fillSwatch_, a_.fillColor);
            break;
        case kFill2Swatch:
            PaintSwatch(fill2Swatch_, a_.fill2Color);
            break;
        case kPatternPane:
            PaintPattern();
            break;
        case kPreview:
            PaintPreview();
            break;
        default:
            break;
        }
    }

    static void PaintSwatch(XLibTButton* swatch, CmykColor color) {
        PaintColorSwatch(swatch->hwnd, 2, 2, swatch->w - 3, swatch->h - 3, color);
    }

    void PaintPattern() {
        HWND pane = pattern_->hwnd;
        HDC dc = GetDC(pane);
        if (!dc) return;
        const int w = pattern_->w;
        const int h = pattern_->h;
        HPEN white = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
        HGDIOBJ oldPen = SelectObject(dc, white);
        // A stock brush needs no deletion. It fills the pane's background, with the white pen
        // drawing the edge.
        HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
        Rectangle(dc, 2, 2, w - 2, h - 2);
        SelectObject(dc, oldBrush);
        for (int k = 0; k < 5; ++k) {
            HPEN pen = CreatePen(kRowPens[k], 1, RGB(0, 0, 0));
            SelectObject(dc, pen);
            MoveToEx(dc, 16, 9 * k + 8, nullptr);
            // Each line runs through the middle of its click band: row 0 takes clicks from 4 to 12
            // and is drawn at 8, row 1 is drawn at 17.
            LineTo(dc, w - 8, 9 * k + 8);
            // A pen must not be deleted while it is selected, so the white one takes its place
            // first.
            SelectObject(dc, white);
            DeleteObject(pen);
        }
        SelectObject(dc, oldPen);
        DeleteObject(white);
        const char mark[1] = {static_cast<char>(0xBB)};
        HGDIOBJ oldFont = SelectObject(dc, GetUiFont(0));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(0, 0, 0));
        // The mark stands to the left of the row that PatternRow gives, at a top of 9 * row - 1,
        // so 17 for row 2.
        TextOutA(dc, 4, 9 * PatternRow(Pattern(a_)) - 1, mark, 1);
        SelectObject(dc, oldFont);
        ReleaseDC(pane, dc);
    }

    void PaintPreview() {
        HWND pane = preview_->hwnd;
        HDC dc = GetDC(pane);
        if (!dc) return;
        auto context = std::make_unique<DrawingContext>();
        if (InitDrawingContext(pane, dc, context.get(), kOutputWindow) == 0) {
            // Drawing uses one current set of attributes that other drawing shares, so it is
            // copied by value here and put back after the rectangle is drawn.
            const GxAttributes saved = *GetGxAttributes();
            const RECT clip{2, 2, preview_->w - 3, preview_->h - 3};
            // The changes are made to a copy, so the fill type forced for the preview does not
            // reach the record being edited. Types 3 and 4 therefore show the same preview.
            GxAttributes a = a_;
            a.renderType = RenderGradient;
            SetGxAttributes(&a);
            SetClipMode(&clip, 1);
            DrawRect(context.get(), clip.left, clip.top, clip.right, clip.bottom);
            SetGxAttributes(&saved);
            // The clip area is put back through SetClipMode as well, from the bounds held in the
            // saved attributes.
            const RECT oldClip{saved.clipLeft, saved.clipTop, saved.clipRight, saved.clipBottom};
            SetClipMode(&oldClip, 1);
        }
        ReleaseDC(pane, dc);
    }

    GxAttributes& a_;
    const char* caption_;
    // The highest entry used is 69, the last of the four finenesses, so the 70 entries are just
    // enough.
    UiTextTable<70, 2400> texts_;
    const char* fillTypes_[5] = {};
    const char* gradientTypes_[3] = {};
    const char* widths_[13] = {};
    const char* finenesses_[4] = {};
    bool filling_ = false; // controls being set from the record: their notices are not edits
    ComboBox* combo_ = nullptr;
    XLibTButton* penButton_ = nullptr;
    XLibTButton* penSwatch_ = nullptr;
    XLibTButton* fillButton_ = nullptr;
    XLibTButton* fillSwatch_ = nullptr;
    XLibTButton* fill2Button_ = nullptr;
    XLibTButton* fill2Swatch_ = nullptr;
    XLibTButton* gradientLabel_ = nullptr;
    XLibSpinButton* gradientType_ = nullptr;
    XLibTButton* stepsLabel_ = nullptr;
    XLibSpinButton* steps_ = nullptr;
    XLibTButton* angleLabel_ = nullptr;
    XLibSpinButton* angle_ = nullptr;
    XLibSpinButton* width_ = nullptr;
    XLibTButton* pattern_ = nullptr;
    XLibTButton* offsetXLabel_ = nullptr;
    XLibSpinButton* offsetX_ = nullptr;
    XLibTButton* offsetYLabel_ = nullptr;
    XLibSpinButton* offsetY_ = nullptr;
    XLibSpinButton* fineness_ = nullptr;
    XLibTButton* preview_ = nullptr;
    XLibBButton* hints_ = nullptr;
    XLibBButton* ok_ = nullptr;
    XLibBButton* cancel_ = nullptr;
};

} // namespace

// Sets one bit for each listed field that differs. The clip bounds, which the record also holds,
// are not compared. The line style is compared whole, so a change in the bits above the pattern
// counts too.
GxAttributeChanges CompareGxAttributes(const GxAttributes& before, const GxAttributes& after) {
    GxAttributeChanges mask = 0;
    const auto bit = [&mask](bool differs, GxAttributeChanges b) {
        if (differs) mask |= b;
    };
    bit(before.renderType != after.renderType, kChangedRenderType);
    bit(before.penColor != after.penColor, kChangedPenColor);
    bit(before.fillColor != after.fillColor, kChangedFillColor);
    bit(before.fill2Color != after.fill2Color, kChangedFillColor2);
    bit(before.lineStyle != after.lineStyle, kChangedLineStyle);
    bit(before.lineWidth != after.lineWidth, kChangedLineWidth);
    bit(before.bezier != after.bezier, kChangedBezier);
    bit(before.fillMode != after.fillMode, kChangedFillMode);
    bit(before.gradientType != after.gradientType, kChangedGradientType);
    bit(before.gradientSteps != after.gradientSteps, kChangedGradientSteps);
    bit(before.gradientXOffset != after.gradientXOffset, kChangedGradientOffsetX);
    bit(before.gradientYOffset != after.gradientYOffset, kChangedGradientOffsetY);
    bit(before.gradientAngle != after.gradientAngle, kChangedGradientAngle);
    bit(before.gradientParameter != after.gradientParameter, kChangedGradientParameter);
    return mask;
}

int RunLineFillStyleDialog(HWND owner, GxAttributes* attributes, const char* caption,
                           GxAttributeChanges* changes) {
    // Cleared before any return, so a cancelled or failed call reports no changes.
    if (changes) *changes = 0;
    if (!attributes) return -1;
    // Taken before the values are brought into range, so a correction counts as a change: steps of
    // 5 become 10 and are reported after OK even if the user touched nothing.
    const GxAttributes entry = *attributes;
    GxAttributes& a = *attributes;
    a.gradientSteps = Clamp16(a.gradientSteps, 10, 1000);
    a.renderType = Clamp16(a.renderType, 0, 6);
    // 11 is the highest style that PatternRow names. The bits above the pattern are kept.
    SetPattern(a, std::min(Pattern(a), 11));
    // The width and the fineness are indexes into lists of 13 and 4 texts, hence the upper limits
    // of 12 and 3.
    a.lineWidth = Clamp16(a.lineWidth, 0, 12);
    a.bezier = Clamp16(a.bezier, 0, 3);
    WindowBase* ownerObject = FindOwnerObject(owner);
    // A missing owner object and a failed allocation of the dialog both give null here and end in
    // the restore below.
    auto* dialog = ownerObject ? new (std::nothrow)
                                     LineFillStyleDialog(ownerObject, attributes, caption)
                               : nullptr;
    if (dialog && dialog->Create() == StatusOk) {
        if (changes) *changes = CompareGxAttributes(entry, a);
        return 0;
    }
    // Undoes the user's edits and the range corrections alike, so the caller's record is as it was
    // on entry.
    a = entry;
    return -1;
}
