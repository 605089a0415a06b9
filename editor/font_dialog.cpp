/*
 * Edits a copy of a font specification in a dialog: font, size, style, width and colours. The
 * copy, spec_, is the centre: ReadControls moves the controls into it, ShowSpec moves it back, and
 * the owner-drawn panes paint from it. The list box shows the entries of the caller's array that
 * pass the kind filter, so FillList and ReadSelectedLine translate between lines and array
 * indexes. The filter and the preview option live outside the dialog and outlast it. RunFontDialog
 * builds the array, runs the dialog and copies the result to the caller after OK.
 */
#include "editor/font_dialog.h"

#include "base/numbers.h"
#include "base/strings.h"
#include "base/zeroed_memory.h"
#include "editor/character_viewer.h"
#include "editor/colour_picker.h"
#include "editor/colour_swatches.h"
#include "editor/cursors.h"
#include "editor/dialog_support.h"
#include "editor/font_list.h"
#include "editor/font_samples.h"
#include "editor/font_style_switches.h"
#include "editor/preview_pane.h"
#include "engine/app_settings.h"
#include "engine/drawing_context.h"
#include "engine/error_messages.h"
#include "engine/font_cache.h"
#include "engine/font_metrics.h"
#include "engine/loaded_font.h"
#include "engine/text_drawing.h"
#include "toolkit/check_box.h"
#include "toolkit/dialog.h"
#include "toolkit/edit_box.h"
#include "toolkit/group_box.h"
#include "toolkit/list_box.h"
#include "toolkit/spin_button.h"
#include "toolkit/text_button.h"
#include "toolkit/toolkit_ids.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int kFontSection = 460;
constexpr int kMaxFonts = 800;

// The constructor and OnCommand compute ids such as IdCondensed + i, so the filter, style and
// width ids must each stay consecutive and in the order of their switch arrays.
enum FontDialogIds {
    IdKindLine = 2001,
    IdFontList = 2002,
    IdPreview = 2003,
    IdFilterQof = 2004, // 2004-2006: the three kind filters
    IdPreviewOption = 2007,
    IdFilled = 2008, // 2008-2012: Filled, Outlined, Bold, Light, Italic
    IdCondensed = 2013,
    IdNormalWidth = 2014,
    IdExpanded = 2015,
    IdSize = 2016,
    IdPenButton = 2017,
    IdPenSwatch = 2018,
    IdFillButton = 2019,
    IdFillSwatch = 2020,
    IdSampleText = 2021,
    IdViewer = 2022,
    IdPrintSamples = 2023,
    IdCounts = 2024,
};

class FontDialog : public EditorDialog {
public:
    // result receives the edited font on OK; the dialog object is gone when
    // Create returns.
    FontDialog(WindowBase* owner, const FontSpec& spec, const char* caption, FontListEntry* list,
               int count, FontSpec* result)
        : EditorDialog(owner, kBlankDialogTemplateId, 3, 1), spec_(spec), result_(result),
          caption_(caption), list_(list), count_(count) {
        LoadDialogTexts(texts_, kFontSection);
        CopyString(sample_, texts_[48], sizeof sample_ - 1);
        kindLine_ = new XLibTButton(this, "", IdKindLine, 16, 16, 192, 20,
                                    kTButtonLeft | kTButtonHasHint, 0, 0, 0);
        kindLine_->SetHint(texts_[25]);
        // No LBS_SORT: the lines must keep the order of the array, because ReadSelectedLine finds
        // an entry by counting.
        fontList_ = new ListBox(this, "", IdFontList, 17, 41, 190, 146, LBS_NOTIFY, 0);
        AddDialogLabel(this, texts_[1], 16, 196, 192, 20);
        sampleEdit_ =
            new EditBox(this, "", IdSampleText, 17, 221, 190, 22, sizeof sample_, false, 0);
        preview_ = AddOwnerDrawnPane(this, IdPreview, 16, 252, 192, 72, texts_[26]);

        new XLibGroup(this, texts_[2], 0, 224, 16, 140, 88, kGroupEtched, 0, 0, 0);
        AddDialogLabel(this, texts_[3], 232, 40, 124, 16);
        size_ = new XLibSpinButton(this, "", IdSize, 232, 60, 124, 24, kSpinSunkenFrame, 3, 0, 1,
                                   1000, 1, 1, spec_.size, "Point", nullptr, 0, 0);
        size_->SetHint(texts_[27]);

        new XLibGroup(this, texts_[15], 0, 380, 16, 140, 88, kGroupEtched, 0, 0, 0);
        for (int i = 0; i < 3; ++i) {
            switches_.widths[i] =
                new XLibCheck(this, texts_[16 + i], IdCondensed + i, 388, 36 + 24 * i, 124, 16,
                              kCheckRadio | kCheckBoxLeft | kCheckHasHint, 0, 0);
            switches_.widths[i]->SetHint(texts_[37 + i]);
        }

        new XLibGroup(this, texts_[9], 0, 224, 112, 140, 120, kGroupEtched, 0, 0, 0);
        for (int i = 0; i < 5; ++i) {
            switches_.styles[i] =
                new XLibCheck(this, texts_[10 + i], IdFilled + i, 232, 132 + 20 * i, 124, 16,
                              kCheckBox | kCheckBoxLeft | kCheckHasHint, 0, 0);
            switches_.styles[i]->SetHint(texts_[32 + i]);
        }

        new XLibGroup(this, texts_[4], 0, 380, 112, 140, 120, kGroupEtched, 0, 0, 0);
        for (int i = 0; i < 3; ++i) {
            filter_[i] = new XLibCheck(this, texts_[5 + i], IdFilterQof + i, 388, 132 + 26 * i, 84,
                                       16, kCheckBox | kCheckBoxLeft | kCheckHasHint, 0, 0);
            filter_[i]->SetHint(texts_[28 + i]);
            counts_[i] = new XLibTButton(this, "", IdCounts, 480, 132 + 26 * i, 32, 16,
                                         kTButtonRight, 0, 0, 0);
        }
        previewOption_ = new XLibCheck(this, texts_[8], IdPreviewOption, 388, 210, 124, 16,
                                       kCheckBox | kCheckBoxLeft | kCheckHasHint, 0, 0);
        previewOption_->SetHint(texts_[31]);

        new XLibGroup(this, texts_[19], 0, 224, 240, 140, 84, kGroupEtched, 0, 0, 0);
        AddPushButton(this, texts_[20], IdFillButton, 232, 260, texts_[40]);
        AddPushButton(this, texts_[21], IdPenButton, 232, 292, texts_[41]);
        fillSwatch_ = AddOwnerDrawnPane(this, IdFillSwatch, 304, 260, 52, 24, texts_[42]);
        penSwatch_ = AddOwnerDrawnPane(this, IdPenSwatch, 304, 292, 52, 24, texts_[43]);
        AddPushButton(this, texts_[22], IdViewer, 380, 268, texts_[44]);
        AddPushButton(this, texts_[23], IdPrintSamples, 380, 300, texts_[45]);
        AddReservedButton(this, IdHints, 496, 236);
        AddReservedButton(this, IdOk, 456, 268);
        AddReservedButton(this, IdCancel, 456, 300);
    }

    void OnCreated() override {
        SetDialogClientSize(hwnd, 536, 340);
        AddControlFrame(sampleEdit_);
        AddControlFrame(fontList_);
        AddHoverHint(sampleEdit_, texts_[47]);
        AddHoverHint(fontList_, texts_[46]);
        // FillList has to come first: it sets selected_, from which ShowSpec takes the kind line.
        FillList();
        ShowSpec();
    }

    // Does not look at the status: result_ points to a working copy in RunFontDialog, which passes
    // it on only when Create returns StatusOk.
    int CanClose() override {
        ReadControls();
        *result_ = spec_;
        return 1;
    }

private:
    // Kinds 1 to 3 use show[0] to show[2]; an entry of another kind is never listed. FillList and
    // ReadSelectedLine must use this same test, or line numbers and entries drift apart.
    bool Listed(const FontListEntry& entry) const {
        return entry.kind >= 1 && entry.kind <= 3 && GetFontKindFilter().show[entry.kind - 1];
    }

    // The array entry of the selected list line, or null.
    const FontListEntry* SelectedEntry() const {
        return selected_ >= 0 ? &list_[selected_] : nullptr;
    }

    // Refills the list for the current filter and selects the font named in spec_, or the first
    // listed one when that font is hidden or not in the array. With nothing listed, selected_ is
    // -1 and no line is chosen.
    void FillList() {
        SendMessageA(fontList_->hwnd, LB_RESETCONTENT, 0, 0);
        int counts[3] = {};
        int line = 0, chosen = 0;
        selected_ = -1;
        int firstListed = -1;
        for (int i = 0; i < count_; ++i) {
            const FontListEntry& entry = list_[i];
            if (!Listed(entry)) continue;
            ++counts[entry.kind - 1];
            SendMessageA(fontList_->hwnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.face));
            if (firstListed < 0) firstListed = i;
            // Kind 1 is recognised by its file name, the others by their face name, both without
            // regard to case; of several matches the first wins.
            const bool same = entry.kind == 1 ? lstrcmpiA(entry.file, spec_.fileName) == 0
                                              : lstrcmpiA(entry.face, spec_.faceName) == 0;
            if (same && selected_ < 0) {
                selected_ = i;
                chosen = line;
            }
            ++line;
        }
        // chosen is still 0 in this case, which is the line of the first listed entry.
        if (selected_ < 0) selected_ = firstListed;
        fontList_->SetCurSel(selected_ >= 0 ? chosen : -1);
        for (int k = 0; k < 3; ++k) {
            char text[16];
            std::snprintf(text, sizeof text, "%d", counts[k]);
            counts_[k]->SetText(text);
        }
    }

    // The list line chosen by the user, mapped to its array entry over the listed
    // ones.
    void ReadSelectedLine() {
        const int line = fontList_->GetCurSel();
        selected_ = -1;
        for (int i = 0, n = 0; i < count_ && line >= 0; ++i) {
            if (!Listed(list_[i])) continue;
            if (n++ == line) {
                selected_ = i;
                break;
            }
        }
    }

    void ReadControls() {
        // The line has to be read while the filter is still the one the list was filled with.
        // Storing the new switches first would count over other entries and pick the wrong font.
        ReadSelectedLine();
        // Without a selection spec_ keeps its former font, so FillList can find it again once its
        // kind is shown.
        if (const FontListEntry* entry = SelectedEntry()) {
            CopyString(spec_.fileName, entry->file, sizeof spec_.fileName - 1);
            CopyString(spec_.faceName, entry->face, sizeof spec_.faceName - 1);
            spec_.kind = entry->kind;
        }
        spec_.size = size_->GetValue();
        FontKindFilter& filter = GetFontKindFilter();
        for (int i = 0; i < 3; ++i) filter.show[i] = filter_[i]->IsChecked() ? 1 : 0;
        AppSettings* settings = GetSettings();
        if (previewOption_->IsChecked())
            settings->options |= OptionFontPreview;
        else
            settings->options &= ~OptionFontPreview;
        spec_.style = ReadFontStyle(switches_);
    }

    // Moves spec_ and the shared settings into the controls. filling_ stops the notifications this
    // raises from reaching the cases of OnCommand, where ReadControls would read half-updated
    // controls; it also ends a nested call at once.
    void ShowSpec() {
        if (filling_) return;
        filling_ = 1;
        char title[400];
        const char* face = spec_.faceName[0] ? spec_.faceName : spec_.fileName;
        if (face[0])
            std::snprintf(title, sizeof title, "%s [%s]", caption_ ? caption_ : "", face);
        else
            std::snprintf(title, sizeof title, "%s", caption_ ? caption_ : "");
        SetWindowTextA(hwnd, title);
        const FontListEntry* entry = SelectedEntry();
        kindLine_->SetText(entry ? texts_[50 + entry->kind] : "");
        sampleEdit_->SetText(sample_);
        size_->SetValue(spec_.size);
        for (int i = 0; i < 3; ++i) filter_[i]->SetChecked(GetFontKindFilter().show[i] != 0);
        previewOption_->SetChecked((GetSettings()->options & OptionFontPreview) != 0);
        ShowFontStyle(switches_, spec_.style);
        // The swatches get their colour in OnOwnerDraw, so a changed spec_ shows only once they
        // are repainted.
        InvalidateRect(fillSwatch_->hwnd, nullptr, FALSE);
        InvalidateRect(penSwatch_->hwnd, nullptr, FALSE);
        filling_ = 0;
    }

    // Only marks the pane as out of date; the drawing follows in OnOwnerDraw when the pane is
    // painted, so several quick changes can share one drawing.
    void Preview() { InvalidateRect(preview_->hwnd, nullptr, FALSE); }

    bool OnCommand(int id, int code) override {
        // While the controls are being filled, commands are swallowed, except OK and Cancel, which
        // still reach the default case.
        if (filling_ && id != IdOk && id != IdCancel) return true;
        switch (id) {
        case IdFontList:
            if (code == LBN_SELCHANGE) {
                ReadControls();
                ShowSpec();
                Preview();
            } else if (code == LBN_DBLCLK) {
                ReadControls();
                // Posted, not sent, so that the list box finishes its double-click handling before
                // the dialog starts to close.
                PostMessageA(hwnd, WM_COMMAND, IdOk, 0);
            }
            return true;
        case IdFilterQof:
        case IdFilterQof + 1:
        case IdFilterQof + 2:
            ReadControls();
            FillList();
            ShowSpec();
            Preview();
            return true;
        case IdPreviewOption:
        case IdFilled:
        case IdFilled + 1:
        case IdFilled + 2:
        case IdFilled + 3:
        case IdFilled + 4:
            ReadControls();
            Preview();
            return true;
        case IdCondensed:
        case IdNormalWidth:
        case IdExpanded:
            // Must come before ReadControls, which takes the style from these same switches.
            ChooseWidth(switches_, id - IdCondensed); // the three work as one group
            ReadControls();
            Preview();
            return true;
        case IdSize:
            spec_.size = size_->GetValue();
            Preview();
            return true;
        case IdPenButton:
        case IdFillButton: {
            CmykColor& colour = id == IdPenButton ? spec_.penColor : spec_.fillColor;
            colour = RunColorPicker(hwnd, colour);
            ShowSpec();
            Preview();
            return true;
        }
        case IdSampleText:
            if (code == EN_CHANGE) {
                GetWindowTextA(sampleEdit_->hwnd, sample_, sizeof sample_);
                Preview();
            }
            return true;
        case IdViewer:
            OpenViewer();
            return true;
        case IdPrintSamples:
            ReadControls();
            if (AskYesNoCancel(texts_[55]) == 0) {
                FontSampleSheet sheet{list_, count_, &spec_, sample_, texts_.texts};
                PrintFontSamples(hwnd, sheet);
            }
            ShowSpec();
            return true;
        default:
            return false;
        }
    }

    // The selected font loaded with the edited style, size and colours; null when
    // it cannot be.
    LoadedFont* LoadSelectedFont() {
        const FontListEntry* entry = SelectedEntry();
        if (!entry) return nullptr;
        LoadedFont* font = nullptr;
        // Kind 1 is loaded by file name from the fonts folder of the settings, the other kinds by
        // face name without a folder. The result can be null; a font obtained here is given back
        // with ReleaseFont.
        if (entry->kind == 1) {
            char folder[260];
            CopyString(folder, GetSettings()->fontsFolder, sizeof folder - 1);
            font = GetFont(folder, entry->file, 1);
        } else {
            font = GetFont(nullptr, entry->face, 1);
        }
        return font;
    }

    // LoadSelectedFont leaves the font's own values in place, so its callers put the edited ones
    // on with this. Sizes below 1 become 1: 0 gives 1, 12 stays 12.
    void ApplySpec(LoadedFont* font) const {
        font->spec.size = spec_.size < 1 ? 1 : spec_.size;
        font->spec.style = spec_.style;
        font->spec.penColor = spec_.penColor;
        font->spec.fillColor = spec_.fillColor;
        font->spec.fill2Color = spec_.fill2Color;
    }

    void OpenViewer() {
        ReadControls();
        LoadedFont* font = LoadSelectedFont();
        if (!font) return;
        ApplySpec(font);
        RunCharacterViewer(hwnd, font, 'A');
        ReleaseFont(&font);
    }

    void OnOwnerDraw(int id) override {
        switch (id) {
        case IdPreview:
            DrawPreview();
            break;
        case IdFillSwatch:
        case IdPenSwatch: {
            XLibTButton* swatch = id == IdFillSwatch ? fillSwatch_ : penSwatch_;
            RECT r{};
            GetClientRect(swatch->hwnd, &r);
            PaintColorSwatch(swatch->hwnd, 2, 2, r.right - 2, r.bottom - 2,
                             id == IdFillSwatch ? spec_.fillColor : spec_.penColor);
            break;
        }
        default:
            break;
        }
    }

    void DrawPreview() {
        const FontKindFilter& filter = GetFontKindFilter();
        if (!filter.show[0] && !filter.show[1] && !filter.show[2]) return;
        const FontListEntry* entry = SelectedEntry();
        if (!entry || !Listed(*entry)) return;
        const HCURSOR previous = SetCursorById(kCursorWaitId);
        DrawInPreviewPane(preview_->hwnd, [&](DrawingContext& context, int width, int height) {
            // Tested inside the callback, so DrawInPreviewPane still runs with the preview
            // switched off; just no text is drawn.
            if (!(GetSettings()->options & OptionFontPreview)) return;
            LoadedFont* font = LoadSelectedFont();
            if (!font) return;
            // The font's own values are kept and put back before ReleaseFont, so the preview's
            // size and colours do not stay on the font object.
            const FontSpec own = font->spec;
            ApplySpec(font);
            float ascent = 0, descent = 0;
            GetFontAscentDescent(&context, font, &ascent, &descent);
            // The baseline is placed so that the descent ends 3 pixels above the bottom: height 72
            // and descent 5.4 give 72 - 3 - 5 = 64.
            const float y = static_cast<float>(height - 3 - RoundToLong(descent));
            float x = 6.0f;
            // Characters are drawn one by one until x passes the point 3 pixels before the right
            // edge; the last one may still run over it. x adds up the advances unrounded, so
            // rounding errors do not pile up.
            for (const char* p = sample_; *p && RoundToLong(x) <= width - 3; ++p) {
                const char one[2] = {*p, '\0'};
                DrawString(&context, font, x, y, one);
                // The cast keeps codes above 127 positive: byte 0xE4 is 228, not -28 as in a
                // signed char.
                x += GetCharAdvance(&context, font, static_cast<unsigned char>(*p));
            }
            font->spec = own;
            ReleaseFont(&font);
        });
        if (previous) SetCursor(previous);
    }

    FontSpec spec_;
    FontSpec* result_;
    const char* caption_;
    FontListEntry* list_;
    int count_;
    // Index into list_, not a list box line; -1 when nothing is selected.
    int selected_ = -1;
    char sample_[65] = {};
    std::int16_t filling_ = 0;
    UiTextTable<80, 4096> texts_;
    XLibTButton* kindLine_;
    ListBox* fontList_;
    EditBox* sampleEdit_;
    XLibTButton* preview_;
    XLibSpinButton* size_;
    FontStyleSwitches switches_{};
    XLibCheck* filter_[3];
    XLibTButton* counts_[3];
    XLibCheck* previewOption_;
    XLibTButton* fillSwatch_;
    XLibTButton* penSwatch_;
};

} // namespace

int RunFontDialog(HWND owner, FontSpec* spec, const char* caption) {
    if (!spec) return -1;
    WindowBase* ownerObject = FindOwnerObject(owner);
    if (!ownerObject) return -1;
    // Switches on the kind of the given font, so that FillList can select it even if that kind was
    // hidden before. The change is made in the shared filter and is not undone on cancel.
    if (spec->kind >= 1 && spec->kind <= 3) GetFontKindFilter().show[spec->kind - 1] = 1;
    FontListEntry* list = nullptr;
    const int count = BuildFontList(owner, &list, kMaxFonts);
    if (count == 0) {
        FreeMemory(&list);
        return -1;
    }
    FontSpec result = *spec;
    auto* dialog = new FontDialog(ownerObject, *spec, caption, list, count, &result);
    const int status = dialog->Create();
    // Freed only now, because the dialog reads the array until Create returns.
    FreeMemory(&list);
    if (status != StatusOk) return -1;
    *spec = result;
    return 0;
}
