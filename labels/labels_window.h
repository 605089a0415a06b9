// The labels window: one label sheet on a tab group of three pages (the sheet's descriptions,
// files, caption font and printing; its dimensions, label stocks, captions and artwork with a
// sheet and a label preview; its running numbers). In clip-art mode it prints a catalogue of
// the drawings and pictures of a folder instead, without the numbering page.
#pragma once

#include "base/line_list.h"
#include "base/ui_text_table.h"
#include "engine/font_description.h"
#include "labels/label_sheet.h"
#include "toolkit/container.h"
#include "toolkit/xlib_window.h"

#include <cstdint>
#include <memory>

class XLibTabGroup;
class XLibCheck;
class XLibSpinButton;
class XLibTButton;
class EditBox;
class ComboBox;

inline constexpr int kLabelsWindowSection = 630;
inline constexpr int kLabelsPageSection = 650;
inline constexpr int kDimensionsPageSection = 680;
inline constexpr int kNumberingPageSection = 760;
inline constexpr int kLabelsTabGroupId = 4000;
inline constexpr int kLabelsSetTitle = 4051;
inline constexpr int kLabelsClose = 4110;

using LabelsTexts = UiTextTable<20, 512>;

struct FileBrowserData;

// The dialogs the window runs: the editor's file browser and font dialog, unless a test puts
// others in.
struct LabelsDialogs {
    std::int32_t (*runFileBrowser)(HWND owner, char* folder, char* name, const char* caption,
                                   std::uint32_t flags, FileBrowserData* data);
    int (*runFontDialog)(HWND owner, FontSpec* spec, const char* caption);
};
LabelsDialogs& GetLabelsDialogs();

class XLabelsWin : public XLibWindow {
public:
    XLabelsWin(HINSTANCE instanceHandle, HWND ownerHwnd, const char* caption,
               std::int16_t clipArtModeValue, char* const* mainTextTable);
    ~XLabelsWin() override;

    void OnCreated() override;
    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    void FillWindowClass(WNDCLASSA* windowClass) override;
    void PreCreate() override;

    void InitLabels();
    void SetTitle();

    std::unique_ptr<LabelsTexts> texts;
    char* const* mainTexts = nullptr;
    std::int16_t clipArtMode = 0;
    std::unique_ptr<LabelSheet> sheet;
    char styleFolder[260] = "";
    char styleName[260] = "";
    char clipArtFolder[260] = "";
    WindowBase* page = nullptr;
    XLibTabGroup* tabs = nullptr;
};

// The save dialog on folder and name with the sheet's descriptions, then the write: negative
// when the dialog is not ended with OK, else the result of WriteLabelsStyleSheet.
int SaveLabelsSheetAs(HWND owner, char* folder, char* name, LabelSheet* sheet, char* const* texts);

// What every page shares: its texts, the guard raised while it fills its own controls, the
// window it belongs to.
class LabelsPage : public XLibContainer {
public:
    LabelsPage(WindowBase* parentObject, int controlId, int width, int height, XLabelsWin* window,
               int section);
    // Posts the title command to the window.
    void PostTitle();

    std::unique_ptr<UiTextTable<80, 2048>> texts;
    XLabelsWin* owner;
    LabelSheet* sheet;
    std::int16_t guard = 0;
};

class XConLabels : public LabelsPage {
public:
    XConLabels(WindowBase* parentObject, int controlId, int width, int height, XLabelsWin* window);
    void OnCreated() override;
    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    void FillWindowClass(WNDCLASSA* windowClass) override;
    int CanClose() override;
    void RefreshFields();
    void StoreFields();

    EditBox* desc[2] = {};
    XLibCheck* labelTypes[2] = {};
    XLibCheck* outline = nullptr;
    XLibTButton* folderButton = nullptr;

private:
    void Command(int id, int code);
    void Print();
};

class XConDimensions : public LabelsPage {
public:
    XConDimensions(WindowBase* parentObject, int controlId, int width, int height,
                   XLabelsWin* window);
    ~XConDimensions() override;
    void OnCreated() override;
    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    void FillWindowClass(WNDCLASSA* windowClass) override;
    int CanClose() override;
    void RefreshFields();
    void StoreFields();
    // Applies the stock of a combo index to the sheet and shows it.
    void SelectLabelStock(int index);
    void DrawSheetPreview(HWND panel, int width, int height);

    XLibSpinButton* unit = nullptr;
    XLibSpinButton* lengths[14] = {};
    ComboBox* stocks = nullptr;
    XLibTButton* sheetPreview = nullptr;
    XLibTButton* labelPreview = nullptr;
    XLibCheck* textLines[3] = {};
    XLibCheck* textBelow[2] = {};
    XLibCheck* artworkModes[3] = {};
    ComboBox* artwork = nullptr;
    XLibCheck* keep = nullptr;
    WindowBase* artworkControls[4] = {};
    char addFolder[260] = "";
    char addName[260] = "";
    LineList stockLines = nullptr;

private:
    void RebuildArtwork();
    int SelectedArtwork();
    void Repaint(XLibTButton* panel);
};

class XConAutoNums : public LabelsPage {
public:
    XConAutoNums(WindowBase* parentObject, int controlId, int width, int height,
                 XLabelsWin* window);
    void OnCreated() override;
    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    void FillWindowClass(WNDCLASSA* windowClass) override;
    int CanClose() override;
    void RefreshFields();
    void StoreFields();

    XLibCheck* numbering = nullptr;
    XLibSpinButton* position[2] = {};
    EditBox* edits[4] = {};
    XLibTButton* sample = nullptr;
    XLibTButton* preview = nullptr;

private:
    void ShowSample();
};

// Creates the window (label sheets for command 31, the clip-art catalogue for command 11) as a
// window of owner; null when it could not be made.
XLabelsWin* OpenLabelsWindow(HINSTANCE instance, HWND owner, std::int16_t clipArtMode);
// Connects the labels window to the main window's commands 11 and 31; called once at start-up.
void InstallLabelsHooks();
