/*
 * Wires the font editor to the drawing editor by registering a maker for its window and filling in
 * the shared dialog table. The editor runs its boxes through those pointers, so this has to happen
 * before its first command that needs one.
 */
#include "fonteditor/font_editor_hooks.h"

#include "editor/character_viewer.h"
#include "editor/file_browser.h"
#include "editor/font_dialog.h"
#include "editor/input_box.h"
#include "editor/top_level_windows.h"
#include "fonteditor/font_edit_window.h"
#include "fonteditor/font_editor_dialogs.h"

namespace {

constexpr int kFontEditorCommand = 32;

WindowBase* MakeFontEditor(HINSTANCE instance, HWND owner) {
    return OpenFontEditorWindow(instance, owner);
}

// Fits the browser to the table's signature, which has no place for the last argument.
std::int32_t BrowseForFontFile(HWND owner, char* folder, char* name, const char* caption,
                               std::uint32_t flags) {
    return RunFileBrowser(owner, folder, name, caption, flags, nullptr);
}

void ViewCharacter(HWND owner, LoadedFont* font, int code) {
    RunCharacterViewer(owner, font, static_cast<std::int16_t>(code));
}

} // namespace

void InstallFontEditorHooks() {
    SetTopLevelWindowMaker(kFontEditorCommand, MakeFontEditor);
    FontEditorDialogs& dialogs = GetFontEditorDialogs();
    dialogs.runInputBox = RunInputBox;
    dialogs.runFileBrowser = BrowseForFontFile;
    dialogs.runFontDialog = RunFontDialog;
    dialogs.runCharacterViewer = ViewCharacter;
}
