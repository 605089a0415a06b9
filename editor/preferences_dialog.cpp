/*
 * Shows the application's option bits, pencil spacing and unit as controls and writes them back to
 * the settings. Tables tie each check box and radio to its option bit, so ShowSettings and
 * ReadControls can loop over them in both directions. ReadControls runs on closing, but also as
 * soon as the axis or unit changes, because the rulers are redrawn from the settings at once.
 * filling_ keeps the notices caused by ShowSettings from being handled as edits.
 */
#include "editor/preferences_dialog.h"

#include "base/numbers.h"
#include "editor/command_dispatch.h"
#include "editor/dialog_support.h"
#include "editor/main_ui_texts.h"
#include "editor/selection_seam.h"
#include "editor/view_geometry.h"
#include "toolkit/check_box.h"
#include "toolkit/dialog.h"
#include "toolkit/float_hint.h"
#include "toolkit/group_box.h"
#include "toolkit/spin_button.h"

#include <algorithm>
#include <new>

namespace {

constexpr int kSpacingSpin = 1020;
constexpr int kUnitSpin = 1021;
// This id and kHintsCheck repeat ids in kChecks and must match their rows there.
constexpr int kTopDownCheck = 1005;
constexpr int kHintsCheck = 1023;
constexpr int kUnitCount = 5;

// A check box with its bit, place, label and hint entries.
struct CheckField {
    int id;
    std::uint32_t bit;
    int left, top;
    int label, hint;
};
// A row's position ties it to the entry of the same index in checks_; code that needs one
// particular box finds it through Check by id, so rows may be reordered.
constexpr CheckField kChecks[] = {
    {1003, OptionPageMode, 20, 148, 2, 30},       {1022, OptionMonochrome, 20, 168, 3, 31},
    {1005, OptionTopDownAxis, 20, 188, 4, 32},    {1009, OptionControlPolygons, 20, 208, 5, 33},
    {1006, OptionPageMarks, 20, 228, 6, 34},      {1011, OptionSnapToGrid, 20, 248, 7, 35},
    {1013, OptionCrosshair, 20, 268, 8, 36},      {1001, OptionToolBar, 194, 148, 9, 37},
    {1023, OptionHints, 194, 168, 10, 38},        {1012, OptionStatusBar, 194, 188, 12, 40},
    {1004, OptionAbortPolling, 194, 208, 13, 41}, {1007, OptionRulers, 194, 228, 14, 42},
    {1008, OptionScrollBars, 194, 248, 15, 43},   {1010, OptionIdleMode, 194, 268, 16, 44},
    {1002, OptionFontCache10, 194, 288, 11, 39},
};
constexpr int kCheckCount = sizeof kChecks / sizeof kChecks[0];

// The two radio groups: exactly one bit of each is set; the last is the fallback.
struct RadioField {
    int id;
    std::uint32_t bit;
    int top;
    int label, hint;
};
constexpr RadioField kTolerance[3] = {{1014, OptionPick2, 36, 22, 48},
                                      {1015, OptionPick3, 56, 23, 49},
                                      {1016, OptionPick4, 76, 24, 50}};
// The ids do not follow the order of the bits here: 1019 belongs to the second choice and 1018 to
// the third.
constexpr RadioField kCoordinates[3] = {{1017, OptionCoordinates1, 36, 18, 45},
                                        {1019, OptionCoordinates2, 56, 19, 46},
                                        {1018, OptionCoordinates3, 76, 20, 47}};

class PreferencesDialog : public XLibDialog {
public:
    PreferencesDialog(WindowBase* owner, char** mainTexts)
        : XLibDialog(owner, kBlankDialogTemplateId, 3, 1) {
        LoadDialogTexts(texts_, 870);
        // The five unit names come from entries 4 to 8 of the main texts, not from the dialog's
        // own, and their order must match the values of the unit setting.
        for (int k = 0; k < kUnitCount; ++k) units_[k] = MainUiText(mainTexts, 4 + k);
        AddDialogLabel(this, texts_[25], 16, 16, 104, 16);
        // The range of 1 to 100 is the one ReadControls enforces again when it stores the spacing.
        spacing_ = new XLibSpinButton(this, "", kSpacingSpin, 16, 36, 104, 24, kSpinSunkenFrame, 3,
                                      0, 1, 100, 1, 0, 1, "", nullptr, 0, 0);
        spacing_->SetHint(texts_[51]);
        AddDialogLabel(this, texts_[26], 16, 68, 104, 16);
        unit_ = new XLibSpinButton(this, "", kUnitSpin, 16, 88, 104, 24, kSpinSunkenFrame, 3, 0, 0,
                                   0, 0, 0, 0, "", units_, kUnitCount, 0);
        unit_->SetHint(texts_[52]);
        new XLibGroup(this, texts_[21], 0, 136, 16, 104, 80, kGroupEtched, 0, 0, 0);
        AddRadios(kTolerance, tolerance_, 140);
        new XLibGroup(this, texts_[17], 0, 256, 16, 104, 80, kGroupEtched, 0, 0, 0);
        AddRadios(kCoordinates, coordinates_, 260);
        new XLibGroup(this, texts_[1], 0, 16, 128, 348, 160, kGroupEtched, 0, 0, 0);
        for (int k = 0; k < kCheckCount; ++k) {
            const CheckField& f = kChecks[k];
            checks_[k] = new XLibCheck(this, texts_[f.label], f.id, f.left, f.top, 154, 16,
                                       kCheckBox | kCheckBoxLeft, 0, 0);
            checks_[k]->SetHint(texts_[f.hint]);
        }
        AddReservedButton(this, IdHints, 420, 184);
        AddReservedButton(this, IdOk, 380, 224);
        AddReservedButton(this, IdCancel, 380, 264);
    }

    void OnCreated() override {
        SetDialogClientSize(hwnd, 460, 304);
        SetWindowTextA(hwnd, texts_[0]);
        // These two boxes are hidden but still filled and read like the rest, so their bits,
        // OptionFontCache10 and OptionIdleMode, come through the dialog unchanged.
        ShowChild(Check(1002), false);
        ShowChild(Check(1010), false);
        ShowSettings();
    }

    int CanClose() override {
        ReadControls();
        return 1;
    }

    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
        const int id = LOWORD(wParam);
        if (message == WM_COMMAND && !filling_) {
            if (id == kTopDownCheck) {
                // The settings must hold the new axis direction before the ruler is drawn. All the
                // other controls are stored along with it.
                ReadControls();
                DrawVerticalRuler();
                return 0;
            }
            // A radio click changes just the controls; its bit reaches the settings with the next
            // ReadControls.
            if (ChooseRadio(kTolerance, tolerance_, id) ||
                ChooseRadio(kCoordinates, coordinates_, id))
                return 0;
            if (id == kUnitSpin) {
                ReadControls();
                DrawRulers();
                // The controls are filled again from what was stored, so a spacing clamped on the
                // way in shows its stored value.
                ShowSettings();
                return 0;
            }
            if (id == kHintsCheck) {
                // Hints are switched at once, while the option bit waits for the next
                // ReadControls.
                SetHintsEnabled(Check(kHintsCheck)->IsChecked() ? 1 : 0);
                return 0;
            }
            if (id == IdHints) {
                // The box follows the hint state in force, so that ReadControls does not later
                // store an outdated one.
                Check(kHintsCheck)->SetChecked(GetHintsEnabled() != 0);
                return 0;
            }
        }
        return XLibDialog::HandleMessage(window, message, wParam, lParam);
    }

private:
    void AddRadios(const RadioField (&fields)[3], XLibCheck* (&radios)[3], int left) {
        for (int k = 0; k < 3; ++k) {
            radios[k] = new XLibCheck(this, texts_[fields[k].label], fields[k].id, left,
                                      fields[k].top, 96, 16, kCheckRadio | kCheckBoxLeft, 0, 0);
            radios[k]->SetHint(texts_[fields[k].hint]);
        }
    }

    // The chosen radio of a group clears the other two.
    static bool ChooseRadio(const RadioField (&fields)[3], XLibCheck* (&radios)[3], int id) {
        for (int k = 0; k < 3; ++k) {
            // False for an id outside the group lets HandleMessage try the other group and then
            // its remaining cases.
            if (fields[k].id != id) continue;
            for (int other = 0; other < 3; ++other)
                if (other != k) radios[other]->SetChecked(false);
            return true;
        }
        return false;
    }

    // Returns exactly one bit, whatever the radios show: the first checked one other than the
    // fallback wins, and the fallback's bit is used when none of those is checked.
    static std::uint32_t RadioBits(const RadioField (&fields)[3], XLibCheck* const (&radios)[3],
                                   int fallback) {
        for (int k = 0; k < 3; ++k)
            if (k != fallback && radios[k]->IsChecked()) return fields[k].bit;
        return fields[fallback].bit;
    }

    // Callers use the result without testing it, so they may pass only ids listed in kChecks.
    XLibCheck* Check(int id) {
        for (int k = 0; k < kCheckCount; ++k)
            if (kChecks[k].id == id) return checks_[k];
        return nullptr;
    }

    // Sets the controls from the settings alone, so edits not yet stored by ReadControls are lost
    // when this runs.
    void ShowSettings() {
        const AppSettings* s = GetSettings();
        filling_ = true;
        for (int k = 0; k < kCheckCount; ++k)
            checks_[k]->SetChecked((s->options & kChecks[k].bit) != 0);
        for (int k = 0; k < 3; ++k) {
            tolerance_[k]->SetChecked((s->options & kTolerance[k].bit) != 0);
            coordinates_[k]->SetChecked((s->options & kCoordinates[k].bit) != 0);
        }
        spacing_->SetValue(s->defaultAttributes.freehandSpacing);
        unit_->SetIndex(s->unit);
        filling_ = false;
    }

    void ReadControls() {
        AppSettings* s = GetSettings();
        // The word is rebuilt from the kept bits instead of being edited in place, so an unchecked
        // box needs no clearing step: its bit is simply not added.
        std::uint32_t options = s->options & kPreferencesKeptOptions;
        for (int k = 0; k < kCheckCount; ++k)
            if (checks_[k]->IsChecked()) options |= kChecks[k].bit;
        // With no radio checked the tolerance falls back to OptionPick4, index 2, and the
        // coordinates to OptionCoordinates1, index 0.
        options |= RadioBits(kTolerance, tolerance_, 2);
        options |= RadioBits(kCoordinates, coordinates_, 0);
        s->options = options;
        SetHintsEnabled((options & OptionHints) ? 1 : 0);
        // Clamping comes before the narrowing to 16 bits: 0 is stored as 1 and 250 as 100.
        s->defaultAttributes.freehandSpacing =
            static_cast<std::int16_t>(std::clamp(RoundToLong(spacing_->GetValue()), 1, 100));
        s->unit = unit_->GetIndex();
    }

    UiTextTable<60, 2400> texts_;
    const char* units_[kUnitCount] = {};
    bool filling_ = false; // controls being set from the settings: their notices are not edits
    XLibSpinButton* spacing_ = nullptr;
    XLibSpinButton* unit_ = nullptr;
    XLibCheck* checks_[kCheckCount] = {};
    XLibCheck* tolerance_[3] = {};
    XLibCheck* coordinates_[3] = {};
};

} // namespace

// The dialog can redraw the rulers while it is open, so they are requested again on both ways out.
// An owner without a window object or a failed allocation takes the -1 path.
int RunPreferencesDialog(HWND owner, char** mainTexts) {
    WindowBase* ownerObject = FindOwnerObject(owner);
    auto* dialog =
        ownerObject ? new (std::nothrow) PreferencesDialog(ownerObject, mainTexts) : nullptr;
    if (dialog && dialog->Create() == StatusOk) {
        RequestRedraw(kRedrawRulers | kRedrawCanvas);
        RunEditOperationHook(OpResetSelection);
        return 0;
    }
    RequestRedraw(kRedrawRulers);
    return -1;
}
