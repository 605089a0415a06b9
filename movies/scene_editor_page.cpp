/*
 * Keeps at most one live sub-page in the tab group and swaps it on the tab messages: MsgTabLeft
 * destroys the page held in subPage, and MsgTabChosen builds the next one inside the chosen tab's
 * container. Both kinds of sub-page are given the same movie state and clipboard pointers. A new
 * size goes to the tab group first and then to the live sub-page.
 */
#include "movies/scene_editor_page.h"

#include "movies/scene_cel_page.h"
#include "movies/scene_globals_page.h"
#include "toolkit/tab_group.h"
#include "toolkit/window_registry.h"

namespace {

constexpr int kSceneGlobalsId = 4004;
constexpr int kSceneCelId = 4005;
const char* const kSubTabs[] = {"Scene Globals", "Cel Editor"};

// The registry is asked before page->hwnd is read, so a pointer to a page that is no longer
// registered is not followed.
bool Alive(const WindowBase* page) {
    return page && IsRegisteredObject(page) && IsWindow(page->hwnd);
}

} // namespace

XConSceneEditor::XConSceneEditor(WindowBase* parentObject, const char* title, int controlId,
                                 int left, int top, int width, int height, std::uint32_t extraStyle,
                                 std::int16_t background, MovieState* movie, Scene* sceneClip,
                                 Cel* celClip)
    : XLibContainer(parentObject, title, controlId, left, top, width, height, extraStyle,
                    background),
      state(movie), sceneClipboard(sceneClip), celClipboard(celClip) {
    tabs = new XLibTabGroup(this, "", kSceneTabsId, 0, 0, width, height, 2, kSubTabs, 160, 20, 8, 0,
                            0, 0);
}

void XConSceneEditor::FillWindowClass(WNDCLASSA* windowClass) {
    XLibContainer::FillWindowClass(windowClass);
    windowClass->lpszClassName = "XConSceneEditor";
    windowClass->hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
}

// With a live sub-page this only switches tabs, and the cast comes after SelectPage so that it
// sees whatever page subPage holds by then. For index 1, wParam may carry a zero-based cel: 3
// selects the fourth one. WPARAM is unsigned, so a negative value becomes huge and fails the range
// test.
void XConSceneEditor::Choose(WPARAM wParam, int index) {
    if (Alive(subPage)) {
        tabs->SelectPage(index);
        // A double click in the cel list asks for the Cel Editor on that cel.
        auto* cels = dynamic_cast<XConSceneCel*>(subPage);
        if (index == 1 && wParam < static_cast<WPARAM>(kSceneCels) && Alive(cels))
            cels->ChooseCel(static_cast<int>(wParam));
        return;
    }
    subPage = nullptr;
    if (index < 0 || index > 1 || !tabs->pages[index]) return;
    XLibContainer* host = tabs->pages[index];
    WindowBase* made = nullptr;
    if (index == 0)
        made = new XConSceneGlobals(host, "", kSceneGlobalsId, 0, 0, host->w, host->h, 0, 0, state,
                                    sceneClipboard, celClipboard);
    else
        made = new XConSceneCel(host, "", kSceneCelId, 0, 0, host->w, host->h, 0, 0, state,
                                sceneClipboard, celClipboard, 0);
    // On failure subPage stays null, so the next choice of a tab tries to build the page again.
    if (made->Create() != 0) return;
    subPage = made;
    ShowWindow(subPage->hwnd, SW_SHOW);
}

void XConSceneEditor::Leave() {
    WindowBase* leaving = subPage;
    // Cleared before Destroy, so a message handled during the teardown finds no sub-page to use.
    subPage = nullptr;
    if (!leaving || !IsRegisteredObject(leaving)) return;
    leaving->status = StatusOk;
    leaving->Destroy();
}

LRESULT XConSceneEditor::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == MsgTabChosen) {
        Choose(wParam, static_cast<int>(lParam));
        return 0;
    }
    if (message == MsgTabLeft) {
        Leave();
        return 0;
    }
    if (message == WM_SIZE) {
        const int width = LOWORD(lParam), height = HIWORD(lParam);
        // The tab group is resized before the host's width and height are read for the sub-page.
        if (tabs && tabs->hwnd) MoveWindow(tabs->hwnd, 0, 0, width, height, TRUE);
        if (Alive(subPage) && tabs->current >= 0) {
            const XLibContainer* host = tabs->pages[tabs->current];
            MoveWindow(subPage->hwnd, 0, 0, host->w, host->h, TRUE);
        }
        return 0;
    }
    return XLibContainer::HandleMessage(window, message, wParam, lParam);
}
