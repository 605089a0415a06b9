// The movie editor's "Scene Editor" page: a tab group of two sub-pages, "Scene Globals" (the
// selected scene) and "Cel Editor" (one of its cels), each built when its tab is chosen.
#pragma once

#include "movies/movie_model.h"
#include "toolkit/container.h"

class XLibTabGroup;

constexpr int kSceneTabsId = 4000;

class XConSceneEditor : public XLibContainer {
public:
    XConSceneEditor(WindowBase* parentObject, const char* title, int controlId, int left, int top,
                    int width, int height, std::uint32_t extraStyle, std::int16_t background,
                    MovieState* movie, Scene* sceneClip, Cel* celClip);
    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    void FillWindowClass(WNDCLASSA* windowClass) override;

    MovieState* state = nullptr;
    Scene* sceneClipboard = nullptr;
    Cel* celClipboard = nullptr;
    WindowBase* subPage = nullptr;
    XLibTabGroup* tabs = nullptr;

private:
    void Choose(WPARAM wParam, int index);
    void Leave();
};
