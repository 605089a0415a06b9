// The Scene Editor's "Scene Globals" sub-page: the selected scene's number, description, length,
// wipe and background, its ten cels with Copy, Cut, Paste, Up and Down, and a view that plays it
// over its timeline. Edits go to the page's copy of the scene and into the script at write-back.
#pragma once

#include "movies/movie_page.h"

class EditBox;
class ListBox;
class XLibSpinButton;
class XLibTButton;

// Control ids.
constexpr int kGlobalsSceneNew = 4100;
constexpr int kGlobalsSceneNumber = 4101;
constexpr int kGlobalsSceneFrames = 4102;
constexpr int kGlobalsSceneSeconds = 4103;
constexpr int kGlobalsSceneDescription = 4104;
constexpr int kGlobalsSceneWipe = 4105;
constexpr int kGlobalsSceneWipeColour = 4106;
constexpr int kGlobalsSceneWipeSwatch = 4107;
constexpr int kGlobalsCelList = 4108;
constexpr int kGlobalsCelCopy = 4109;
constexpr int kGlobalsCelCut = 4110;
constexpr int kGlobalsCelPaste = 4111;
constexpr int kGlobalsCelUp = 4112;
constexpr int kGlobalsCelDown = 4113;
constexpr int kGlobalsSceneBackground = 4114;
constexpr int kGlobalsSceneColour = 4115;
constexpr int kGlobalsSceneDrawing = 4116;
constexpr int kGlobalsSceneDrawingPath = 4117;
constexpr int kGlobalsScenePreview = 4118;
constexpr int kGlobalsSceneShow = 4119;
constexpr int kGlobalsSceneClear = 4120;
constexpr int kGlobalsSceneTimeLine = 4121;

class XConSceneGlobals : public XMoviePage {
public:
    XConSceneGlobals(WindowBase* parentObject, const char* title, int controlId, int left, int top,
                     int width, int height, std::uint32_t extraStyle, std::int16_t background,
                     MovieState* movie, Scene* sceneClip, Cel* celClip);
    void OnCreated() override;
    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    void FillWindowClass(WNDCLASSA* windowClass) override;
    int CanClose() override;
    // Loads the current scene into the copy and every control.
    void RefreshFields();

    Scene* sceneClipboard = nullptr;
    Cel* celClipboard = nullptr;
    Scene copy{};
    XLibSpinButton* sceneNumber = nullptr;
    XLibSpinButton* frames = nullptr;
    XLibTButton* seconds = nullptr;
    EditBox* description = nullptr;
    XLibSpinButton* wipe = nullptr;
    XLibTButton* wipeSwatch = nullptr;
    ListBox* celList = nullptr;
    XLibSpinButton* background = nullptr;
    XLibTButton* drawingPath = nullptr;
    XLibTButton* preview = nullptr;

private:
    void Command(int id, int notification);
    void FillCelList(int selected);
    void ShowSeconds();
};
