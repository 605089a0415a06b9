/*
 * Lets the user set a CMYK colour with four spinners or by clicking a palette cell, with a swatch
 * showing the current choice. The dialog works on a colour variable owned by RunColorPicker and
 * updates it at every change. A spinner change rebuilds the colour from all four values, and a
 * palette click replaces the colour and then loads the spinners from it. The filling_ flag keeps
 * that loading from being taken for user input.
 */
#include "editor/colour_picker.h"

#include "base/numbers.h"
#include "editor/colour_swatches.h"
#include "editor/dialog_support.h"
#include "engine/palette.h"
#include "toolkit/dialog.h"
#include "toolkit/spin_button.h"

#include <new>

namespace {

constexpr int kSwatchId = 3001;
// The spinners take four consecutive ids in channel order, 3002 to 3005, so the grid's id has to
// stay outside that run.
constexpr int kFirstSpinId = 3002;
constexpr int kGridId = 3006;
constexpr int kCell = 16;

class ColorPickerDialog : public XLibDialog {
public:
    ColorPickerDialog(WindowBase* owner, CmykColor* color)
        : XLibDialog(owner, kBlankDialogTemplateId, 3, 0), color_(color) {
        LoadDialogTexts(texts_, 540);
        for (int k = 0; k < 4; ++k) {
            AddDialogLabel(this, texts_[1 + k], 8 + 80 * k, 8, 16, 20);
            spins_[k] =
                new XLibSpinButton(this, "", kFirstSpinId + k, 28 + 80 * k, 8, 52, 24,
                                   kSpinSunkenFrame, 3, 0, 0, 100, 1, 0, 0, "", nullptr, 0, 0);
            spins_[k]->SetHint(texts_[5 + k]);
        }
        swatch_ = new XLibTButton(this, "", kSwatchId, 328, 8, 48, 24,
                                  kTButtonOwnerDraw | kTButtonSunkenFrame, 0, 0, 0);
        swatch_->SetHint(texts_[9]);
        // The size follows from the cells: 32 by 8 cells of 16 are 512 by 128, plus one closing
        // border line and a margin of 2 on each side, giving 517 by 133.
        grid_ = new XLibTButton(this, "", kGridId, 8, 40, 517, 133,
                                kTButtonOwnerDraw | kTButtonSunkenFrame, 0, 0, 0);
        grid_->SetHint(texts_[10]);
        AddReservedButton(this, IdOk, 389, 8);
        AddReservedButton(this, IdCancel, 461, 8);
    }

    void OnCreated() override {
        SetDialogClientSize(hwnd, 533, 181);
        RECT r{};
        // Measured only after the client size is set, as the placement needs the final outer size.
        // The dialog is centred across the screen with its bottom edge 64 pixels above the
        // screen's: 200 high on a 1080 screen puts the top at 816.
        GetWindowRect(hwnd, &r);
        const int width = r.right - r.left;
        const int height = r.bottom - r.top;
        SetWindowPos(hwnd, nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                     GetSystemMetrics(SM_CYSCREEN) - height - 64, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        SetWindowTextA(hwnd, texts_[0]);
        ShowSpinners();
    }

    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
        const int id = LOWORD(wParam);
        if (message == MsgOwnerDraw) {
            if (id == kSwatchId) PaintSwatch();
            if (id == kGridId) PaintGrid();
            return 0;
        }
        if (message == WM_COMMAND && id >= kFirstSpinId && id < kFirstSpinId + 4) {
            // While ShowSpinners runs, some spinners still hold old values, and rebuilding the
            // colour now would mix them with the new ones.
            if (filling_) return 0;
            *color_ = MakeCmyk(Value(0), Value(1), Value(2), Value(3));
            PaintSwatch();
            return 0;
        }
        if (message == WM_COMMAND && id == kGridId) {
            // WM_COMMAND carries no click position, so the cursor is read and converted to the
            // grid's client coordinates.
            POINT p{};
            GetCursorPos(&p);
            ScreenToClient(grid_->hwnd, &p);
            *color_ = GetPaletteColor(PaletteGridIndexAt(p.x, p.y, kCell, kCell));
            ShowSpinners();
            PaintSwatch();
            return 0;
        }
        return XLibDialog::HandleMessage(window, message, wParam, lParam);
    }

private:
    int Value(int k) { return RoundToLong(spins_[k]->GetValue()); }

    void ShowSpinners() {
        const CmykColor c = *color_;
        // All four channels are read out before the first spinner is touched.
        const int channels[4] = {GetCmykCyan(c), GetCmykMagenta(c), GetCmykYellow(c),
                                 GetCmykBlack(c)};
        filling_ = true;
        for (int k = 0; k < 4; ++k) spins_[k]->SetValue(static_cast<float>(channels[k]));
        filling_ = false;
    }

    void PaintSwatch() {
        PaintColorSwatch(swatch_->hwnd, 2, 2, swatch_->w - 3, swatch_->h - 3, *color_);
    }

    void PaintGrid() {
        PaintPaletteGrid(grid_->hwnd, 2, 2, grid_->w - 2, grid_->h - 2, kCell, kCell, *color_);
    }

    CmykColor* color_;
    UiTextTable<20, 600> texts_;
    XLibSpinButton* spins_[4] = {};
    XLibTButton* swatch_ = nullptr;
    XLibTButton* grid_ = nullptr;
    bool filling_ = false; // the spinners are being set from the colour
};

} // namespace

CmykColor RunColorPicker(HWND owner, CmykColor color) {
    WindowBase* ownerObject = FindOwnerObject(owner);
    if (!ownerObject) return color;
    CmykColor chosen = color;
    auto* dialog = new (std::nothrow) ColorPickerDialog(ownerObject, &chosen);
    if (!dialog) return color;
    // The dialog has been changing chosen all along, so any result but StatusOk must return the
    // untouched argument.
    return dialog->Create() == StatusOk ? chosen : color;
}
