// The timeline of a scene: a scale row over the scene's frames and one row per cel with a bar
// from the cel's start frame over its frames. The user drags a bar's start or end handle to
// change the cel's start frame or length (only the editable cel's bar when one is set), clicks a
// row to pick it and right-clicks for a summary of the scene. While a scene plays the owner draws
// the scale row with the play position.
#pragma once

#include "movies/movie_model.h"
#include "toolkit/xlib_window.h"

#include <cstdint>

// Notices to the parent: a bar being dragged changed its cel (sent), the drag ended (sent), a row
// was clicked (posted, lParam the row: 0 the scale, 1 ... 10 the cels).
constexpr UINT MsgTimeLineChanged = 1025;
constexpr UINT MsgTimeLineDragEnded = 1026;
constexpr UINT MsgTimeLineRowClicked = 1027;

constexpr int kTimeLineRows = kSceneCels + 1;
constexpr COLORREF kTimeLineScaleColour = 0x0000FFFF;
constexpr COLORREF kTimeLineEditableColour = 0x00FF0000;
constexpr COLORREF kTimeLineFixedColour = 0x00800000;

class XTimeLine : public XLibControl {
public:
    XTimeLine(WindowBase* parentObject, const char* title, int controlId, int left, int top,
              int width, int height, Scene* timeScene, Cel* editable, std::int16_t current);
    void OnCreated() override;
    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    void FillWindowClass(WNDCLASSA* windowClass) override;
    // The frames, the rows and the texts.
    void Paint(HDC dc);
    // One row's groove, bar and handles; row 0 with a frame above 0 also the play position.
    void DrawRow(HDC dc, int row, int frame);
    // Where the pointer is: 1 a start handle, 2 an end handle (dragRow set), -(row + 1) on a
    // row's line, 0 elsewhere.
    int HitTest();

    Scene* scene = nullptr;
    Cel* editableCel = nullptr;
    std::int16_t currentCel = 0;
    std::int16_t left = 11, top = 22, right = 0, bottom = 0;
    std::int16_t rowPitch = 0;
    std::int16_t drag = 0;
    std::int16_t dragRow = 0;
    std::int16_t barX[kTimeLineRows] = {};
    std::int16_t barWidth[kTimeLineRows] = {};
    std::uint32_t barColour[kTimeLineRows] = {};
    float pixelsPerFrame = 0.0f;

private:
    void ComputeRows();
    int ScaleWidth() const { return right - left + 1; }
    int RowY(int row) const { return top + row * rowPitch; }
    void ShowFrameUnderPointer(HDC dc, int x);
    void Drag(int x);
    void ShowSummary();
    void FollowSize();
};
