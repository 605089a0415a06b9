// The movie editor's "Globals" page: the two description lines, the speed, continuous play, the
// movie's background with its preview, the file commands (New, Open, Save, SaveAs, Close, Make
// QMZ) and a player control on the same movie.
#pragma once

#include "movies/movie_model.h"
#include "toolkit/container.h"

class EditBox;
class XLibCheck;
class XLibSpinButton;
class XLibTButton;
class XMovieCon;

// Control ids.
constexpr int kGlobalsDesc1 = 4100;
constexpr int kGlobalsDesc2 = 4101;
constexpr int kGlobalsSpeed = 4102;
constexpr int kGlobalsContinuous = 4103;
constexpr int kGlobalsBackgroundKind = 4104;
constexpr int kGlobalsColour = 4105;
constexpr int kGlobalsDrawing = 4106;
constexpr int kGlobalsDrawingPath = 4107;
constexpr int kGlobalsPreview = 4108;
constexpr int kGlobalsNew = 4109;
constexpr int kGlobalsOpen = 4110;
constexpr int kGlobalsSave = 4111;
constexpr int kGlobalsSaveAs = 4112;
constexpr int kGlobalsClose = 4113;
constexpr int kGlobalsMakeQmz = 4114;
constexpr int kGlobalsPlayer = 4115;

// The window title command the pages post to the editor window.
constexpr int kMovieEditTitle = 4051;

inline constexpr const char* kBackgroundKindNames[4] = {"None", "Color", "Drawing", "Both"};

class XConMovieGlobals : public XLibContainer {
public:
    XConMovieGlobals(WindowBase* parentObject, const char* title, int controlId, int left, int top,
                     int width, int height, std::uint32_t extraStyle, std::int16_t background,
                     MovieState* movie);
    void OnCreated() override;
    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    void FillWindowClass(WNDCLASSA* windowClass) override;
    // Shows the movie's fields (with the guard raised) and repaints the preview.
    void RefreshFields();

    MovieState* state = nullptr;
    std::int16_t guard = 0;
    EditBox* desc1 = nullptr;
    EditBox* desc2 = nullptr;
    XLibSpinButton* speed = nullptr;
    XLibCheck* continuous = nullptr;
    XLibSpinButton* backgroundKind = nullptr;
    XLibTButton* drawingPath = nullptr;
    XLibTButton* preview = nullptr;
    XMovieCon* player = nullptr;

private:
    void Command(int id, int notification);
    void NewMovie();
    void OpenMovie();
    void MakePackage();
    void PostTitle();
    HWND EditorWindow() const;
};
