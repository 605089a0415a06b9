// The movie editor's "Movie Editor" page: the movie's timing, the list of scenes with New, Copy,
// Cut, Paste, Up and Down, and a view that plays the selected scene over its timeline.
#pragma once

#include "movies/movie_page.h"

class ListBox;
class XLibTButton;

// Control ids.
constexpr int kSceneListId = 4106;
constexpr int kSceneNew = 4107;
constexpr int kSceneCopy = 4108;
constexpr int kSceneCut = 4109;
constexpr int kScenePaste = 4110;
constexpr int kSceneUp = 4111;
constexpr int kSceneDown = 4112;
constexpr int kSceneShow = 4113;
constexpr int kSceneClear = 4114;
constexpr int kMovieTimeLine = 4116;

class XConMovieEditor : public XMoviePage {
public:
    XConMovieEditor(WindowBase* parentObject, const char* title, int controlId, int left, int top,
                    int width, int height, std::uint32_t extraStyle, std::int16_t background,
                    MovieState* movie, Scene* clipboard);
    void OnCreated() override;
    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    void FillWindowClass(WNDCLASSA* windowClass) override;
    void PreCreate() override;
    int CanClose() override;
    // Moves scene n one place down (direction 1) or up (-1) in the script.
    void MoveScene(int direction, int n);
    // One row per scene; the current scene selected; the timing refreshed.
    void FillSceneList();
    // The movie's, the current scene's start and the scene's length in seconds and frames.
    void ShowTimes();

    Scene* sceneClipboard = nullptr;
    ListBox* list = nullptr;
    XLibTButton* readOuts[6] = {};

private:
    void Command(int id, int notification);
    bool SelectCurrent();
    void MoveSceneLines(int direction, int n);
};
