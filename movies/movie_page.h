// What the movie editor's scene pages share: the movie, the guard raised while a page fills its
// own controls, the view the scene plays in (inside a sunken frame), the timeline, and playing
// one scene with the page's Show button reading "Stop" meanwhile.
#pragma once

#include "movies/movie_model.h"
#include "toolkit/container.h"

class XLibTButton;
class XMovieView;
class XTimeLine;

class XMoviePage : public XLibContainer {
public:
    XMoviePage(WindowBase* parentObject, const char* title, int controlId, int left, int top,
               int width, int height, std::uint32_t extraStyle, std::int16_t background,
               MovieState* movie);
    void OnCreated() override;
    // The playback timer; everything else as the container.
    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;

    MovieState* state = nullptr;
    std::int16_t guard = 0;
    XMovieView* view = nullptr;
    XTimeLine* timeline = nullptr;
    XLibTButton* showButton = nullptr;

protected:
    // The view at (x, y), 256 x 172.
    void AddView(int x, int y);
    // The Show button and its label while stopped.
    XLibTButton* AddShowButton(const char* label, int id, int x, int y, const char* hint);
    // Starts the movie's current scene in the view.
    void Play();
    // Ends a play that Play started, also one the player ended itself (the button gets its
    // label back): true when there was one.
    bool StopPlay();
    // Fills the view with the toolkit's colour 5.
    void ClearView();
    // When a running play has reached its end.
    virtual bool PlayIsOver() const;
    // After a play stopped.
    virtual void PlayStopped() {}
    // When the movie is modified, holds scenes and the current scene can be selected, the copy
    // replaces that scene in the script.
    void WriteBack(const Scene& copy);

private:
    const char* showLabel_ = "";
    bool playing_ = false; // from Play until StopPlay
};
