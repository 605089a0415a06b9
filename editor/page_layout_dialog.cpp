/*
 * Edits the page settings through a dialog that works straight on the record from GetSettings and
 * keeps no copy of its own. ShowSettings carries the record into the controls and ReadControls
 * carries it back, with lengths stored in inches and shown in the current unit. Picking a paper or
 * a unit reads the controls first, so pending edits survive the refill that follows.
 * RunPageLayoutDialog starts the dialog and refreshes the view afterwards, and GetPaperSize offers
 * the paper table to other code too.
 */
#include "editor/page_layout_dialog.h"

#include "editor/dialog_support.h"
#include "editor/main_ui_texts.h"
#include "editor/view_geometry.h"
#include "toolkit/check_box.h"
#include "toolkit/dialog.h"
#include "toolkit/group_box.h"
#include "toolkit/spin_button.h"

#include <new>

namespace {

// Radio ids run from 1001 to 1006 in the order of kPaperSizes, so id minus 1001 is the stored
// paperSize. Id 1007 is already a length spinner, so a seventh paper would collide with it.
constexpr int kFirstPaperRadio = 1001;
constexpr int kPaperCount = 6;
constexpr int kPortraitRadio = 1009;
constexpr int kLandscapeRadio = 1010;
constexpr int kUnitSpin = 1011;
constexpr int kUnitCount = 5;

// Width then height in inches, short side first; the orientation setting never swaps them here.
constexpr float kPaperSizes[kPaperCount][2] = {{8.5f, 11.0f},  {8.5f, 14.0f},   {11.0f, 17.0f},
                                               {11.7f, 16.5f}, {8.27f, 11.69f}, {5.845f, 8.27f}};

// The six lengths in the order of the settings record, with their spinners and hints.
struct LengthField {
    int id;
    int left, top;
    // Index into the dialog's texts_, not a control id.
    int hint;
    // Member pointer that lets one loop show and another store all six settings.
    float AppSettings::*field;
};
constexpr LengthField kLengths[6] = {
    {1007, 96, 128, 26, &AppSettings::pageWidth},  {1008, 96, 160, 27, &AppSettings::pageHeight},
    {1012, 248, 36, 30, &AppSettings::marginLeft}, {1013, 248, 68, 31, &AppSettings::marginRight},
    {1014, 248, 100, 32, &AppSettings::marginTop}, {1015, 248, 132, 33, &AppSettings::marginBottom},
};

class PageLayoutDialog : public XLibDialog {
public:
    PageLayoutDialog(WindowBase* owner, char** mainTexts)
        : XLibDialog(owner, kBlankDialogTemplateId, 3, 1) {
        LoadDialogTexts(texts_, 780);
        // Main texts 4 to 8 name the units; the position in this array is what the settings hold
        // as unit.
        for (int k = 0; k < kUnitCount; ++k) units_[k] = MainUiText(mainTexts, 4 + k);
        new XLibGroup(this, texts_[1], 0, 16, 16, 160, 188, kGroupEtched, 0, 0, 0);
        for (int k = 0; k < kPaperCount; ++k) {
            // Two columns of three: k = 4 lands at x 120, y 36 + 20 * 1 = 56, width 52.
            const bool left = k < 3;
            papers_[k] = new XLibCheck(this, texts_[2 + k], kFirstPaperRadio + k, left ? 20 : 120,
                                       36 + 20 * (k % 3), left ? 92 : 52, 16,
                                       kCheckRadio | kCheckBoxLeft, 0, 0);
            papers_[k]->SetHint(texts_[20 + k]);
        }
        new XLibGroup(this, texts_[8], 0, 24, 108, 144, 88, kGroupEtched, 0, 0, 0);
        AddDialogLabel(this, texts_[9], 32, 128, 60, 24);
        AddDialogLabel(this, texts_[10], 32, 160, 60, 24);
        new XLibGroup(this, texts_[14], 0, 192, 16, 128, 148, kGroupEtched, 0, 0, 0);
        const int labelTops[4] = {36, 68, 100, 128};
        for (int k = 0; k < 4; ++k) AddDialogLabel(this, texts_[15 + k], 200, labelTops[k], 44, 24);
        for (int k = 0; k < 6; ++k) {
            const LengthField& f = kLengths[k];
            lengths_[k] =
                new XLibSpinButton(this, "", f.id, f.left, f.top, 64, 24, kSpinSunkenFrame, 3, 0, 0,
                                   1000, 0.01f, 2, 0, "", nullptr, 0, 0);
            lengths_[k]->SetHint(texts_[f.hint]);
        }
        new XLibGroup(this, texts_[11], 0, 336, 16, 104, 84, kGroupEtched, 0, 0, 0);
        portrait_ = new XLibCheck(this, texts_[12], kPortraitRadio, 340, 36, 96, 16,
                                  kCheckRadio | kCheckBoxLeft, 0, 0);
        portrait_->SetHint(texts_[28]);
        landscape_ = new XLibCheck(this, texts_[13], kLandscapeRadio, 340, 60, 96, 16,
                                   kCheckRadio | kCheckBoxLeft, 0, 0);
        landscape_->SetHint(texts_[29]);
        unit_ = new XLibSpinButton(this, "", kUnitSpin, 336, 108, 104, 24, kSpinSunkenFrame, 3, 0,
                                   0, 0, 0, 0, 0, "", units_, kUnitCount, 0);
        unit_->SetHint(texts_[34]);
        AddReservedButton(this, IdHints, 256, 180);
        AddReservedButton(this, IdOk, 296, 180);
        AddReservedButton(this, IdCancel, 376, 180);
    }

    void OnCreated() override {
        SetDialogClientSize(hwnd, 456, 220);
        SetWindowTextA(hwnd, texts_[0]);
        ShowSettings();
    }

    // Length edits have no branch in HandleMessage, so their last values are collected here.
    int CanClose() override {
        ReadControls();
        return 1;
    }

    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
        const int id = LOWORD(wParam);
        // Notices raised while ShowSettings fills the controls skip these branches; otherwise a
        // unit notice could read back half-filled controls.
        if (message == WM_COMMAND && !filling_) {
            AppSettings* s = GetSettings();
            if (id >= kFirstPaperRadio && id < kFirstPaperRadio + kPaperCount) {
                // Saves margins, unit and orientation before the refill. The paper is set
                // afterwards because the old radio may still be checked and win in ReadControls;
                // the table size then replaces the page lengths just read.
                ReadControls();
                s->paperSize = static_cast<std::int16_t>(id - kFirstPaperRadio);
                GetPaperSize(s->paperSize, &s->pageWidth, &s->pageHeight);
                ShowSettings();
                return 0;
            }
            if (id == kPortraitRadio || id == kLandscapeRadio) {
                // Only the opposite radio is cleared; the lengths stay as they are, with no swap
                // of width and height.
                s->orientation = id == kLandscapeRadio ? 1 : 0;
                (id == kLandscapeRadio ? portrait_ : landscape_)->SetChecked(false);
                return 0;
            }
            if (id == kUnitSpin) {
                // Stores the lengths and the new unit first, so the rulers and the refilled
                // spinners both work from the updated settings.
                ReadControls();
                DrawRulers();
                ShowSettings();
                return 0;
            }
        }
        return XLibDialog::HandleMessage(window, message, wParam, lParam);
    }

private:
    void ShowSettings() {
        const AppSettings* s = GetSettings();
        filling_ = true;
        for (XLibCheck* paper : papers_) paper->SetChecked(false);
        portrait_->SetChecked(false);
        landscape_->SetChecked(false);
        // A paperSize outside 0 to 5 leaves every paper radio clear.
        if (s->paperSize >= 0 && s->paperSize < kPaperCount)
            papers_[s->paperSize]->SetChecked(true);
        if (s->orientation == 0) portrait_->SetChecked(true);
        if (s->orientation == 1) landscape_->SetChecked(true);
        for (int k = 0; k < 6; ++k) lengths_[k]->SetValue(InchesToUnit(s->*kLengths[k].field));
        unit_->SetIndex(s->unit);
        filling_ = false;
    }

    void ReadControls() {
        AppSettings* s = GetSettings();
        s->paperSize = 0;
        // Counts down so that the lowest checked radio wins; with 2 and 4 checked the result is 2,
        // and with none it stays 0.
        for (int k = kPaperCount - 1; k >= 0; --k)
            if (papers_[k]->IsChecked()) s->paperSize = static_cast<std::int16_t>(k);
        // With neither radio checked the stored orientation is kept.
        if (portrait_->IsChecked()) s->orientation = 0;
        if (landscape_->IsChecked()) s->orientation = 1;
        for (int k = 0; k < 6; ++k) s->*kLengths[k].field = UnitToInches(lengths_[k]->GetValue());
        // Must come after the lengths: UnitToInches is given no unit, and the spinners still show
        // values in the previous one.
        s->unit = unit_->GetIndex();
    }

    UiTextTable<40, 1600> texts_;
    const char* units_[kUnitCount] = {};
    bool filling_ = false; // controls being set from the settings: their notices are not edits
    XLibCheck* papers_[kPaperCount] = {};
    XLibSpinButton* lengths_[6] = {};
    XLibCheck* portrait_ = nullptr;
    XLibCheck* landscape_ = nullptr;
    XLibSpinButton* unit_ = nullptr;
};

} // namespace

// Returns false for an unknown paper and leaves both outputs untouched. Either pointer may be null
// when that side is not wanted; paper 1 gives 8.5 by 14.
bool GetPaperSize(int paper, float* width, float* height) {
    if (paper < 0 || paper >= kPaperCount) return false;
    if (width) *width = kPaperSizes[paper][0];
    if (height) *height = kPaperSizes[paper][1];
    return true;
}

// Returns 0 after a successful Create, with the page refitted to the view. A missing owner object,
// a failed allocation or any other Create status gives -1, and then only the rulers are redrawn.
int RunPageLayoutDialog(HWND owner, char** mainTexts) {
    WindowBase* ownerObject = FindOwnerObject(owner);
    auto* dialog =
        ownerObject ? new (std::nothrow) PageLayoutDialog(ownerObject, mainTexts) : nullptr;
    if (dialog && dialog->Create() == StatusOk) {
        RequestRedraw(kRedrawRulers | kRedrawCanvas);
        ZoomView(kZoomFitPage, 0);
        return 0;
    }
    RequestRedraw(kRedrawRulers);
    return -1;
}
