/*
 * Edits the working palette in place: one entry is current, and its colour is shown as seven
 * channel values, each with a spin button and a scroll bar. An edit from either control goes into
 * values_, Rebuild makes the entry from the edited side, and ShowSide refreshes the opposite side
 * from that entry. While the code sets controls itself, filling_ is raised so that their notices
 * do not come back as edits. Since each edit reaches the palette at once, RunPaletteEditor keeps a
 * copy and puts it back unless the dialog ends in OK.
 */
#include "editor/palette_editor.h"

#include "base/numbers.h"
#include "editor/colour_swatches.h"
#include "editor/dialog_support.h"
#include "editor/file_choice_seam.h"
#include "editor/pointer_events.h"
#include "engine/palette.h"
#include "toolkit/check_box.h"
#include "toolkit/dialog.h"
#include "toolkit/group_box.h"
#include "toolkit/scroll_bar.h"
#include "toolkit/spin_button.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <new>

namespace {

constexpr int kFirstSpin = 1001; // cyan, magenta, yellow, black; then red, green, blue (1009)
constexpr int kFirstBar = 1005;  // their scroll bars; the RGB ones from 1012
constexpr int kSwatchId = 1015;
constexpr int kLoadId = 1016;
constexpr int kSaveId = 1017;
constexpr int kGridId = 1018;
constexpr int kFileNameId = 1019;
constexpr int kStartCheckId = 1020;
constexpr int kCell = 16;
constexpr std::uint32_t kOpenPalette = 0x8000001;
constexpr std::uint32_t kSavePalette = 0x8000002;

// The seven channels: four CMYK ones (0..100), then three RGB ones (0..255).
constexpr int kChannels = 7;
constexpr int kCmykChannels = 4;

// The ids of the two sides are not contiguous: channels 0-3 give 1001-1004 and channels 4-6 give
// 1009-1011, so channel 5 (green) is 1010.
int SpinId(int channel) {
    return channel < kCmykChannels ? kFirstSpin + channel : 1009 + channel - kCmykChannels;
}
// Channels 0-3 give 1005-1008 and channels 4-6 give 1012-1014, the last one just below kSwatchId.
int BarId(int channel) {
    return channel < kCmykChannels ? kFirstBar + channel : 1012 + channel - kCmykChannels;
}
int ChannelMax(int channel) {
    return channel < kCmykChannels ? 100 : 255;
}

// Works in place. The cast to unsigned char is needed because tolower is undefined for the
// negative values a plain char can hold.
void LowerCase(char* text) {
    for (; *text; ++text)
        *text = static_cast<char>(std::tolower(static_cast<unsigned char>(*text)));
}

class PaletteEditorDialog : public XLibDialog {
public:
    explicit PaletteEditorDialog(WindowBase* owner)
        : XLibDialog(owner, kBlankDialogTemplateId, 3, 1), palette_(GetPalette()) {
        // The texts come first, because the captions and hints below are taken from them by index.
        LoadDialogTexts(texts_, 820);
        new XLibGroup(this, texts_[1], 0, 8, 8, 202, 136, kGroupEtched, 0, 0, 0);
        new XLibGroup(this, texts_[6], 0, 246, 8, 202, 108, kGroupEtched, 0, 0, 0);
        for (int c = 0; c < kChannels; ++c) {
            const bool cmyk = c < kCmykChannels;
            // Rows restart at 28 for the RGB side: yellow (c = 2) lands at 84 on the left, green
            // (c = 5) at 28 + 28 * 1 = 56 on the right.
            const int row = 28 + 28 * (cmyk ? c : c - kCmykChannels);
            const int left = cmyk ? 16 : 254;
            // Entries 2-5 label the CMYK channels and 7-9 the RGB ones; entry 6 between them is
            // the caption of the second group.
            AddDialogLabel(this, texts_[cmyk ? 2 + c : 7 + c - kCmykChannels], left, row, 16, 20);
            spins_[c] = new XLibSpinButton(
                this, "", SpinId(c), left + 20, row, 52, 24, kSpinSunkenFrame, 3, 0, 0,
                static_cast<float>(ChannelMax(c)), 1, 0, 0, "", nullptr, 0, 0);
            spins_[c]->SetHint(texts_[15 + c]);
            bars_[c] = new ScrollBar(this, "", BarId(c), left + 80, row, 106, 24, 0);
        }
        swatch_ = new XLibTButton(this, "", kSwatchId, 218, 12, 20, 132,
                                  kTButtonOwnerDraw | kTButtonSunkenFrame, 0, 0, 0);
        swatch_->SetHint(texts_[22]);
        fileName_ = new XLibTButton(this, "", kFileNameId, 246, 124, 88, 20,
                                    kTButtonLeft | kTButtonSunken, 0, 0, 0);
        startCheck_ = new XLibCheck(this, texts_[12], kStartCheckId, 344, 124, 104, 20,
                                    kCheckBox | kCheckBoxLeft, 0, 0);
        startCheck_->SetHint(texts_[26]);
        auto* load = new XLibTButton(this, texts_[10], kLoadId, 461, 92, 64, 24,
                                     kTButtonPush | kTButtonFrame | kTButtonCentred, 0, 0, 0);
        load->SetHint(texts_[23]);
        auto* save = new XLibTButton(this, texts_[11], kSaveId, 461, 120, 64, 24,
                                     kTButtonPush | kTButtonFrame | kTButtonCentred, 0, 0, 0);
        save->SetHint(texts_[24]);
        grid_ = new XLibTButton(this, "", kGridId, 8, 152, 517, 133,
                                kTButtonOwnerDraw | kTButtonSunkenFrame, 0, 0, 0);
        grid_->SetHint(texts_[25]);
        AddReservedButton(this, IdHints, 501, 64);
        AddReservedButton(this, IdOk, 461, 8);
        AddReservedButton(this, IdCancel, 461, 36);
    }

    void OnCreated() override {
        SetDialogClientSize(hwnd, 533, 293);
        SetWindowTextA(hwnd, texts_[0]);
        // The ranges are set before ShowSide, so that the positions it gives the bars already fall
        // within them.
        for (int c = 0; c < kChannels; ++c)
            SetScrollRange(bars_[c]->hwnd, SB_CTL, 0, ChannelMax(c), TRUE);
        ShowSide(0);
        AppSettings* s = GetSettings();
        LowerCase(s->paletteFile);
        // The palette takes over the file name from the settings, so the name line and the check
        // start from the palette chosen for the start.
        std::snprintf(palette_->fileName, sizeof palette_->fileName, "%s", s->paletteFile);
        ShowFileName(palette_->fileName[0] != '\0');
    }

    // The choice of start palette reaches the settings only here; ticking the check or loading
    // another file does not touch them before this runs.
    int CanClose() override {
        AppSettings* s = GetSettings();
        std::snprintf(s->paletteFile, sizeof s->paletteFile, "%s",
                      startCheck_->IsChecked() ? palette_->fileName : "");
        return 1;
    }

    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
        const int id = LOWORD(wParam);
        switch (message) {
        case MsgOwnerDraw:
            if (id == kSwatchId)
                PaintColorSwatch(swatch_->hwnd, 2, 2, swatch_->w - 2, swatch_->h - 2, Entry());
            if (id == kGridId)
                PaintPaletteGrid(grid_->hwnd, 2, 2, grid_->w - 2, grid_->h - 2, kCell, kCell,
                                 kNoGridMark);
            return 0;
        case WM_HSCROLL:
            // A scroll message carries the scroll code in the low word of wParam, not a control
            // id, so the bar is found by its window handle.
            for (int c = 0; c < kChannels; ++c)
                if (reinterpret_cast<HWND>(lParam) == bars_[c]->hwnd) {
                    Scrolled(c, LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
                    return 0;
                }
            break;
        case WM_COMMAND:
            // Notices raised while filling_ is set, and ids that Command does not know, go on to
            // the base class.
            if (!filling_ && Command(id)) return 0;
            break;
        default:
            break;
        }
        return XLibDialog::HandleMessage(window, message, wParam, lParam);
    }

private:
    // A reference into the working palette, not a copy: an assignment through it changes the
    // palette at once.
    CmykColor& Entry() { return palette_->entries[index_]; }

    bool Command(int id) {
        for (int c = 0; c < kChannels; ++c)
            if (id == SpinId(c)) {
                // The value is clamped before it is stored, so 120 in a CMYK spin counts as 100.
                // Clamping also makes the narrowing to 16 bits lossless.
                values_[c] = static_cast<std::int16_t>(
                    std::clamp(RoundToLong(spins_[c]->GetValue()), 0, ChannelMax(c)));
                bars_[c]->SetPos(values_[c]);
                Rebuild(c < kCmykChannels);
                RepaintGrid();
                return true;
            }
        switch (id) {
        case kGridId:
            GridClicked();
            return true;
        case kLoadId:
            Load();
            return true;
        case kSaveId:
            Save();
            return true;
        case kStartCheckId:
            // A start palette needs a file name, so the tick is taken back while the palette has
            // none.
            if (startCheck_->IsChecked() && palette_->fileName[0] == '\0')
                startCheck_->SetChecked(false);
            return true;
        default:
            return false;
        }
    }

    // The entry from the stored values of one side; then the other side shows it.
    void Rebuild(bool fromCmyk) {
        if (fromCmyk) {
            Entry() = MakeCmyk(values_[0], values_[1], values_[2], values_[3]);
            // Only the RGB side is refreshed. The CMYK numbers stay as entered, whatever a
            // conversion there and back would make of them.
            ShowSide(2);
        } else {
            // The channels are packed with red in the lowest byte: red 255, green 128, blue 0 give
            // 0x0080FF.
            Entry() = ColorRefToCmyk(static_cast<std::uint32_t>(values_[4]) |
                                     (static_cast<std::uint32_t>(values_[5]) << 8) |
                                     (static_cast<std::uint32_t>(values_[6]) << 16));
            ShowSide(1);
        }
    }

    // Steps start from the stored value, not from the bar's own position; only thumb messages
    // bring a position with them. Codes not listed, such as the end of scrolling, leave the entry
    // alone.
    void Scrolled(int channel, int code, int position) {
        int value = values_[channel];
        switch (code) {
        case SB_LINELEFT:
            value -= 1;
            break;
        case SB_LINERIGHT:
            value += 1;
            break;
        case SB_PAGELEFT:
            value -= 10;
            break;
        case SB_PAGERIGHT:
            value += 10;
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            value = position;
            break;
        case SB_LEFT:
            value = 0;
            break;
        case SB_RIGHT:
            value = ChannelMax(channel);
            break;
        default:
            return;
        }
        // A step may overshoot the range: a page right from 95 on a CMYK bar gives 105 and is
        // stored as 100.
        values_[channel] = static_cast<std::int16_t>(std::clamp(value, 0, ChannelMax(channel)));
        bars_[channel]->SetPos(values_[channel]);
        // Setting the spin can send a command notice. With filling_ raised, that notice does not
        // enter Command and rebuild the entry a second time.
        filling_ = true;
        spins_[channel]->SetValue(values_[channel]);
        filling_ = false;
        Rebuild(channel < kCmykChannels);
        RepaintGrid();
    }

    void GridClicked() {
        // A click with a modifier key held turns the whole palette gray instead of choosing an
        // entry. The current index stays, and leaving without OK brings the colours back.
        if (GetModifierKeys() & 0xF) {
            for (CmykColor& entry : palette_->entries) entry = CmykToGray(entry);
            RepaintGrid();
            ShowSide(0);
            return;
        }
        // The command notice has no coordinates, so the cell is found from the cursor position,
        // converted to the grid's client area.
        POINT p{};
        GetCursorPos(&p);
        ScreenToClient(grid_->hwnd, &p);
        index_ = static_cast<std::int16_t>(PaletteGridIndexAt(p.x, p.y, kCell, kCell));
        ShowSide(0);
    }

    // A nonzero answer from the file choice ends the method before anything is loaded. After a
    // failed load the name and colours are still refreshed, but the start check is not turned on.
    void Load() {
        if (ChooseFileHook(hwnd, texts_[27], kOpenPalette, palette_->folder, palette_->fileName,
                           nullptr, nullptr) != 0)
            return;
        const bool loaded = LoadPalette(palette_, palette_->folder, palette_->fileName) == 0;
        ShowFileName(loaded);
        ShowSide(0);
        RepaintGrid();
    }

    void Save() {
        // The descriptions are edited in copies and reach the palette only once the choice is
        // confirmed, just before the file is written.
        char desc1[64], desc2[64];
        std::snprintf(desc1, sizeof desc1, "%s", palette_->desc1);
        std::snprintf(desc2, sizeof desc2, "%s", palette_->desc2);
        if (ChooseFileHook(hwnd, texts_[28], kSavePalette, palette_->folder, palette_->fileName,
                           desc1, desc2) != 0)
            return;
        std::snprintf(palette_->desc1, sizeof palette_->desc1, "%s", desc1);
        std::snprintf(palette_->desc2, sizeof palette_->desc2, "%s", desc2);
        ShowFileName(SavePalette(palette_, palette_->folder, palette_->fileName) == 0);
    }

    // The file name line in lower case; the start check turned on when asked.
    void ShowFileName(bool checkOn) {
        // Only this copy is lowered; the palette keeps the name as it was given.
        char name[260];
        std::snprintf(name, sizeof name, "%s", palette_->fileName);
        LowerCase(name);
        fileName_->SetText(name);
        // This can turn the check on but never off, so a failed load or save leaves the user's
        // earlier choice standing.
        if (checkOn && palette_->fileName[0]) startCheck_->SetChecked(true);
    }

    // The current entry on both sides (part 0), the CMYK side (1) or the RGB side (2).
    void ShowSide(int part) {
        const CmykColor c = Entry();
        // Part 1 or 2 reloads the values of that side alone, so the numbers just entered on the
        // other side are not overwritten.
        if (part != 2) {
            values_[0] = static_cast<std::int16_t>(GetCmykCyan(c));
            values_[1] = static_cast<std::int16_t>(GetCmykMagenta(c));
            values_[2] = static_cast<std::int16_t>(GetCmykYellow(c));
            values_[3] = static_cast<std::int16_t>(GetCmykBlack(c));
        }
        if (part != 1) {
            values_[4] = static_cast<std::int16_t>(CmykToRed(c));
            values_[5] = static_cast<std::int16_t>(CmykToGreen(c));
            values_[6] = static_cast<std::int16_t>(CmykToBlue(c));
        }
        filling_ = true;
        for (int ch = 0; ch < kChannels; ++ch) {
            if ((part == 1 && ch >= kCmykChannels) || (part == 2 && ch < kCmykChannels)) continue;
            spins_[ch]->SetValue(values_[ch]);
            bars_[ch]->SetPos(values_[ch]);
        }
        filling_ = false;
        // The swatch shows the current entry, which may have changed whichever side is refreshed,
        // so it is repainted on each call.
        InvalidateRect(swatch_->hwnd, nullptr, TRUE);
    }

    void RepaintGrid() { InvalidateRect(grid_->hwnd, nullptr, TRUE); }

    // Borrowed from GetPalette; RunPaletteEditor works on the same object when it restores the
    // saved copy.
    Palette* palette_;
    UiTextTable<30, 1200> texts_;
    // The current entry, changed only by a plain click on the grid. Entry uses it without a check,
    // so it must stay within 0-255.
    std::int16_t index_ = 0;
    // The channel values of the current entry, CMYK in 0-3 and RGB in 4-6. Rebuild reads a whole
    // side even when one channel changed, so both sides must follow each change of the entry.
    std::int16_t values_[kChannels] = {};
    bool filling_ = false; // controls being set from the entry: their notices are not edits
    XLibSpinButton* spins_[kChannels] = {};
    ScrollBar* bars_[kChannels] = {};
    XLibTButton* swatch_ = nullptr;
    XLibTButton* fileName_ = nullptr;
    XLibCheck* startCheck_ = nullptr;
    XLibTButton* grid_ = nullptr;
};

} // namespace

int RunPaletteEditor(HWND owner) {
    Palette* palette = GetPalette();
    // The copy is taken before the dialog exists, because OnCreated already overwrites the
    // palette's file name. A missing owner object, a failed allocation and a result other than OK
    // all reach the restore below.
    auto saved = std::make_unique<Palette>(*palette);
    WindowBase* ownerObject = FindOwnerObject(owner);
    auto* dialog = ownerObject ? new (std::nothrow) PaletteEditorDialog(ownerObject) : nullptr;
    if (dialog && dialog->Create() == StatusOk) return 0;
    *palette = *saved;
    return -1;
}
