/*
 * Hosts the movie being edited and swaps editing pages in and out under a tab group. The tab group
 * reports by message: a tab left destroys the current page, a tab chosen builds the next one
 * inside that tab's container. The pages work on the window's movie and clipboards through
 * pointers, so edits outlive the page that made them. The constructor resets the movie and makes
 * the tabs; OnCreated then starts a new movie and refreshes the page that is already up.
 */
#include "movies/movie_edit_window.h"

#include "movies/movie_control.h"
#include "movies/movie_editing.h"
#include "movies/movie_editor_page.h"
#include "movies/movie_globals_page.h"
#include "movies/movie_player.h"
#include "movies/scene_editor_page.h"
#include "toolkit/tab_group.h"
#include "toolkit/window_registry.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int kWindowWidth = 800;
constexpr int kWindowHeight = 600;
constexpr int kGlobalsPageId = 4001;
constexpr int kMovieEditorPageId = 4002;
constexpr int kSceneEditorPageId = 4003;

const char* const kTabNames[] = {"Globals", "Movie Editor", "Scene Editor"};
const char* const kTabHints[] = {"Global Movie Options", "Movie Editor.\nArrange Scenes",
                                 "Scene Editor.\nConstruct Cels.\nArrange Cels"};

} // namespace

XMovieEdit::XMovieEdit(HINSTANCE instanceHandle, HWND ownerHwnd, const char* caption)
    : XLibWindow(instanceHandle, ownerHwnd, caption) {
    // Closing the movie editor never ends the program, also when it has no owner.
    noQuit = 1;
    // Pages receive the movie through this pointer, so it is set before InitWindow makes the tab
    // group.
    state = &movie;
    InitWindow();
}

XMovieEdit::~XMovieEdit() {
    ResetMovie(&movie);
}

void XMovieEdit::InitWindow() {
    std::memset(&movie, 0, sizeof movie);
    ResetMovie(&movie);
    std::memset(&sceneClipboard, 0, sizeof sceneClipboard);
    std::memset(&celClipboard, 0, sizeof celClipboard);
    page = nullptr;
    // A first size only, the window less its frames: with frames 3 pixels wide, 800 - 6 = 794.
    // Layout later fits the tabs to the real client area.
    const int width = kWindowWidth - 2 * GetSystemMetrics(SM_CXDLGFRAME);
    const int height =
        kWindowHeight - 2 * GetSystemMetrics(SM_CYDLGFRAME) - GetSystemMetrics(SM_CYCAPTION);
    // The count of 3 has to agree with kTabNames, kTabHints and the cases in ChoosePage.
    tabs = new XLibTabGroup(this, "", kMovieTabsId, 8, 8, width, height, 3, kTabNames, 160, 20, 8,
                            0, 0, 0);
    for (int i = 0; i < 3; ++i) tabs->SetTabHint(i, kTabHints[i]);
}

void XMovieEdit::FillWindowClass(WNDCLASSA* windowClass) {
    windowClass->lpszClassName = "XMovieEdit";
    windowClass->hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
}

void XMovieEdit::PreCreate() {
    w = kWindowWidth;
    h = kWindowHeight;
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    // Centres the window: on a screen 1920 pixels wide, x is (1920 - 800) / 2 = 560.
    x = (screenWidth - w) / 2;
    y = (GetSystemMetrics(SM_CYSCREEN) - h) / 2;
    // The two styles differ only in WS_MAXIMIZE (0x01000000), so a screen no wider than the window
    // opens it maximized.
    style = screenWidth <= kWindowWidth ? 0x97CF0000u : 0x96CF0000u;
}

void XMovieEdit::OnCreated() {
    // Posted and not sent, so the title is set from the message loop, after StartNewMovie below
    // has settled the movie's name.
    PostMessageA(hwnd, WM_COMMAND, kMovieEditTitle, 0);
    Layout();
    StartNewMovie(&movie);
    // The first page was built with the tab group, before the new movie.
    if (auto* globals = dynamic_cast<XConMovieGlobals*>(page)) {
        globals->RefreshFields();
        globals->player->ShowPosition();
    }
}

int XMovieEdit::CanClose() {
    // Playback ends before the question appears, so the movie does not run on behind it. An
    // unmodified movie closes unasked; otherwise the result of AskToSaveMovie decides, and that is
    // 0 on cancel.
    StopMovie(&movie);
    if (!movie.modified) return 1;
    return AskToSaveMovie(hwnd, &movie);
}

void XMovieEdit::Layout() {
    RECT client{};
    GetClientRect(hwnd, &client);
    if (!tabs || !tabs->hwnd) return;
    MoveWindow(tabs->hwnd, 8, 8, client.right - 16, client.bottom - 16, TRUE);
    // The registry is asked about the pointer before anything is read through it, because the page
    // object may be gone already. The page then fills the container of the current tab.
    if (page && IsRegisteredObject(page) && IsWindow(page->hwnd) && tabs->current >= 0) {
        const XLibContainer* host = tabs->pages[tabs->current];
        MoveWindow(page->hwnd, 0, 0, host->w, host->h, TRUE);
    }
}

void XMovieEdit::ShowTitle() {
    char text[600];
    if (movie.scriptName[0])
        std::snprintf(text, sizeof text, "%s  [%s\\%s]", "Movie Editor", movie.folder,
                      movie.scriptName);
    else
        std::snprintf(text, sizeof text, "%s  [Untitled]", "Movie Editor");
    SetWindowTextA(hwnd, text);
}

void XMovieEdit::ChoosePage(int index) {
    // While a live page is up, no second one is built over it; the choice is passed to the tab
    // group instead.
    if (page && IsRegisteredObject(page) && IsWindow(page->hwnd)) {
        tabs->SelectPage(index);
        return;
    }
    // A pointer that failed the test above is stale and must not be used again.
    page = nullptr;
    if (index < 0 || index >= tabs->count || !tabs->pages[index]) return;
    XLibContainer* host = tabs->pages[index];
    WindowBase* made = nullptr;
    switch (index) {
    case 0:
        made = new XConMovieGlobals(host, "", kGlobalsPageId, 0, 0, host->w, host->h, 0, 0, state);
        break;
    case 1:
        made = new XConMovieEditor(host, "", kMovieEditorPageId, 0, 0, host->w, host->h, 0, 0,
                                   state, &sceneClipboard);
        break;
    // The range check leaves index 2 for this branch as long as there are three tabs.
    default:
        made = new XConSceneEditor(host, "", kSceneEditorPageId, 0, 0, host->w, host->h, 0, 0,
                                   state, &sceneClipboard, &celClipboard);
        break;
    }
    // The page is recorded only once its window exists, so a failed Create leaves page null and
    // Layout skips it.
    if (made->Create() != 0) return;
    page = made;
    ShowWindow(page->hwnd, SW_SHOW);
}

void XMovieEdit::LeavePage() {
    if (!page) return;
    WindowBase* leaving = page;
    // Cleared before Destroy, so a message handled during the destruction, such as a resize, finds
    // no page to touch.
    page = nullptr;
    if (!IsRegisteredObject(leaving)) return;
    leaving->status = StatusOk;
    leaving->Destroy();
}

LRESULT XMovieEdit::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE:
        Layout();
        return 0;
    case WM_GETMINMAXINFO: {
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        info->ptMinTrackSize.x = 200;
        info->ptMinTrackSize.y = 150;
        return 0;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case kGlobalsClose:
            status = StatusOk;
            Destroy();
            return 0;
        case kMovieEditTitle:
            ShowTitle();
            return 0;
        default:
            break;
        }
        break;
    default:
        break;
    }
    if (message == MsgTabChosen) {
        // lParam carries the index of the chosen tab.
        ChoosePage(static_cast<int>(lParam));
        return 0;
    }
    if (message == MsgTabLeft) {
        LeavePage();
        return 0;
    }
    return XLibWindow::HandleMessage(window, message, wParam, lParam);
}

WindowBase* OpenMovieEditor(HINSTANCE instance, HWND owner) {
    auto* window = new XMovieEdit(instance, owner, "Movie Editor");
    if (window->Create() != 0) return nullptr;
    return window;
}
