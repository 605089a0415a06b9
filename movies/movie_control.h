// The player control: a bar of six buttons (play, stop, previous, next, first and last scene),
// read-outs of the elapsed seconds, the frame and the scene, a scroll bar over the movie's frames
// and the view the whole movie plays in, scene after scene. It plays the caller's movie, or one
// of its own when given none.
#pragma once

#include "movies/movie_model.h"
#include "toolkit/container.h"

class XLibBBarWin;
class XLibTButton;
class ScrollBar;
class XMovieView;

// Control ids.
constexpr int kPlayerBarId = 4001;
constexpr int kPlayerStart = 4002;
constexpr int kPlayerStop = 4003;
constexpr int kPlayerPrevious = 4004;
constexpr int kPlayerNext = 4005;
constexpr int kPlayerFirst = 4006;
constexpr int kPlayerLast = 4007;
constexpr int kPlayerScroll = 4008;
constexpr int kPlayerSeconds = 4009;
constexpr int kPlayerFrame = 4010;
constexpr int kPlayerScene = 4011;

class XMovieCon : public XLibContainer {
public:
    // With a movie, that movie is played and stays the caller's; with none, the control owns a
    // reset movie of its own.
    XMovieCon(WindowBase* parentObject, const char* title, int controlId, int left, int top,
              int width, int height, std::uint32_t extraStyle, std::int16_t background,
              MovieState* movie);
    ~XMovieCon() override;
    void OnCreated() override;
    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    void FillWindowClass(WNDCLASSA* windowClass) override;
    void PreCreate() override;
    int CanClose() override;
    // Builds the button bar anew.
    void CreateButtonBar();
    // The scroll bar and the read-outs from the movie's position.
    void ShowPosition();

    XLibBBarWin* bar = nullptr;
    XLibTButton* seconds = nullptr;
    XLibTButton* frame = nullptr;
    XLibTButton* scene = nullptr;
    ScrollBar* scroll = nullptr;
    XMovieView* view = nullptr;
    MovieState ownMovie{};
    MovieState* state = nullptr;
    bool ownsState = false;

private:
    void Command(int id);
    void Scroll(int code, int position);
    void Layout();
};
