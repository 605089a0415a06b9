// The movie editor: one top-level window with a tab group of three pages ("Globals", "Movie
// Editor", "Scene Editor") over the movie being edited, and the clipboards for one scene and one
// cel. A page is built when its tab is chosen and destroyed when the tab is left.
#pragma once

#include "movies/movie_model.h"
#include "toolkit/xlib_window.h"

class XLibTabGroup;

constexpr int kMovieTabsId = 4000;

class XMovieEdit : public XLibWindow {
public:
    XMovieEdit(HINSTANCE instanceHandle, HWND ownerHwnd, const char* caption);
    ~XMovieEdit() override;
    void OnCreated() override;
    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    void FillWindowClass(WNDCLASSA* windowClass) override;
    void PreCreate() override;
    int CanClose() override;
    // Resets the movie and the clipboards and builds the tab group.
    void InitWindow();

    MovieState* state = nullptr;
    MovieState movie{};
    Scene sceneClipboard{};
    Cel celClipboard{};
    WindowBase* page = nullptr;
    XLibTabGroup* tabs = nullptr;

private:
    void ChoosePage(int index);
    void LeavePage();
    void Layout();
    void ShowTitle();
};

// Opens the movie editor owned by the window (the main window's command 30); null when the
// window could not be created.
WindowBase* OpenMovieEditor(HINSTANCE instance, HWND owner);
