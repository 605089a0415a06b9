// The program's own file dialog: every file choice (drawings, imports and exports, palettes,
// style sheets, chart data, text files, movie scripts and packages, fonts, folders) goes through
// RunFileBrowser. Besides choosing a name it lists one kind of file in the current folder with a
// preview, the file's facts and the two description lines of the program's text formats, and it
// carries small file-manager functions: copy, delete, rename, edit as text, new and remove
// folder, and a search by name or description.
#pragma once

#include "platform/win32.h"
#include "toolkit/dialog.h"

#include <cstdint>

class EditBox;
class ListBox;
class ComboBox;
class XLibCheck;
class XLibTButton;
class XLibGroup;

// Mode and kind bits of the flag word a caller passes.
enum FileBrowserFlags : std::uint32_t {
    kBrowseOpen = 0x1,
    kBrowseSave = 0x2,
    kBrowseImport = 0x4,
    kBrowseExport = 0x8,
    kBrowseMerge = 0x10,
    kBrowseAsPicture = 0x20, // in the result: import as one placed picture
    kBrowseOwnDescription = 0x100,
    kBrowseWithWmf = 0x200,
    kBrowseWithBmp = 0x1000,
    kBrowseFontKinds = 0x70000,
    kBrowseQcs = 0x100000,
    kBrowseQts = 0x200000,
    kBrowseQls = 0x400000,
    kBrowseCsv = 0x800000,
    kBrowseTxt = 0x1000000,
    kBrowseQms = 0x2000000,
    kBrowseQmz = 0x4000000,
    kBrowseQdp = 0x8000000,
    kBrowseFolderOnly = 0x40000000,
};

// Flag words of the callers.
inline constexpr std::uint32_t kBrowseOpenDrawing = 0x101;
inline constexpr std::uint32_t kBrowseImportDrawing = 0x114;
inline constexpr std::uint32_t kBrowseSaveDrawingAs = 0x102;
inline constexpr std::uint32_t kBrowseExportDrawing = 0x88;

// The bits of the flags that the result keeps.
inline constexpr std::uint32_t kBrowseResultMask = 0x3FF7001F;
// Single-kind and font bits: a result with any of them carries no file-type bit.
inline constexpr std::uint32_t kBrowseKindBits = 0x3FF70000;

// The caller's optional record: the description lines of a save of a described kind, the facts
// of the last preview of an opened file, the pixel size chosen for a bitmap export.
struct FileBrowserData {
    char desc1[64];
    char desc2[64];
    std::int32_t x;
    std::int32_t y;
    std::int32_t width;
    std::int32_t height;
    std::int32_t colors;
};

inline constexpr int kBrowserMaxTypes = 10;

// The browser's own record for one run.
struct FileBrowserRequest {
    std::uint32_t flags;
    const char* caption;
    char title[128];
    char fullPath[260];
    char folder[260];
    char name[260];
    std::int32_t asPicture;
    const char* extensions[kBrowserMaxTypes];
    const char* descriptions[kBrowserMaxTypes];
    std::int16_t typeCount;
    std::int16_t currentType;
};

// The folder lower-cased with its drive letter upper-cased, as the browser shows folders.
void NormalizeBrowserFolder(char* folder);
// True for the name of an existing file (not a folder, not a wildcard pattern).
bool IsExistingFile(const char* path);

// The section 80 entries of the type list of the flags, in order; returns how many (at most
// kBrowserMaxTypes).
int BuildBrowserTypeList(std::uint32_t flags, int* entries);

// -1 cancelled, closed, no window object for the owner or out of memory; 0 a folder chosen
// (FolderOnly); otherwise the flags masked with kBrowseResultMask, plus the file type of the
// chosen name (QEZ, QEK, WMF, AI, EPS, BMP) when the flags hold no kind bit, plus AsPicture for
// an import as a picture or of a bitmap. On OK folder and name (260 bytes each) receive the
// choice; otherwise they stay as they were.
std::int32_t RunFileBrowser(HWND owner, char* folder, char* name, const char* caption,
                            std::uint32_t flags, FileBrowserData* data);

// Control ids of the browser.
enum FileBrowserControl : int {
    kBrowserName = 1001,
    kBrowserFacts = 1002,
    kBrowserDesc1 = 1003,
    kBrowserDesc2 = 1004,
    kBrowserFolderLine = 1005,
    kBrowserTotals = 1006,
    kBrowserFiles = 1007,
    kBrowserDrives = 1008,
    kBrowserUp = 1009,
    kBrowserFolders = 1010,
    kBrowserTypes = 1011,
    kBrowserAsPicture = 1012,
    kBrowserPreviewCheck = 1013,
    kBrowserPreview = 1014,
    kBrowserFindText = 1015,
    kBrowserFind = 1016,
    kBrowserCopy = 1017,
    kBrowserDelete = 1018,
    kBrowserEditText = 1019,
    kBrowserRename = 1020,
    kBrowserNewFolder = 1021,
    kBrowserRemoveFolder = 1022,
};

inline constexpr int kBrowserTextCount = 60;
inline constexpr int kBrowserTypeTextCount = 40;

class FileBrowserDialog : public XLibDialog {
public:
    FileBrowserDialog(WindowBase* owner, FileBrowserRequest* request, FileBrowserData* data);

    void OnCreated() override;
    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    int CanClose() override;

    // Refills the drive combo, the folder list and the file list from the current folder.
    void FillLists();
    // The parts of the file information (1 the named file, 2 the totals, 4 the drive).
    void ShowFileInformation(int parts);
    void RepaintPreview();
    // The current type's extension forced onto the name (Save and Export).
    void ApplyTypeExtension();
    void UpdateTypeControls();
    // Takes the name from the edit into the request.
    void ReadName();
    // The text of section 0 entry n.
    const char* Text(int n) const;

    FileBrowserRequest* request;
    FileBrowserData* data;
    std::int32_t previewX = 0;
    std::int32_t previewY = 0;
    std::int32_t previewWidth = 0;
    std::int32_t previewHeight = 0;
    std::int32_t previewColors = 0;
    std::int64_t fileSize = 0;
    std::uint64_t freeBytes = 0;
    char desc1[64] = {};
    char desc2[64] = {};
    char searchFolder[260] = {};
    char workingFolder[260] = {};
    char lastHit[260] = {};
    char findText[64] = {};
    std::int16_t searchPosition = 0;
    char previewHint[312] = {};

    EditBox* nameEdit;
    XLibTButton* factsLine;
    EditBox* desc1Edit;
    EditBox* desc2Edit;
    XLibTButton* folderLine;
    XLibTButton* totalsLine;
    ComboBox* driveCombo;
    XLibTButton* upButton;
    ListBox* folderList;
    ListBox* fileList;
    ComboBox* typeCombo;
    XLibCheck* asPictureCheck;
    XLibCheck* previewCheck;
    XLibTButton* previewPane;
    EditBox* findEdit;
    XLibTButton* findButton;
    WindowBase* okButton;

private:
    void OnFileSelected();
    void AfterNavigation();
    void ChangeDrive();
    void GoUp();
    void OnFolderSelected();
    void OnTypeChosen();
    void PaintPreview();
    void OnPreviewClick();
    void Find();
    void CopyChosenFile();
    void Rename();
    void NewFolder();
    void DeleteChosenFile();
    void RemoveFolder();
    void EndSearch();
    // The name of the selected file list entry into the request; false when none is selected.
    bool TakeSelectedName();
    void SelectName(const char* name);
    bool IsOpenKind() const;
    bool IsWriteKind() const;
    std::uint32_t NameType() const;

    char* texts_[kBrowserTextCount];
    char textBuffer_[4000];
    char* typeTexts_[kBrowserTypeTextCount];
    char typeBuffer_[1200];
    int folderSelection_ = 0;
    int fileSelection_ = 0;
    bool filling_ = false;
};
