// A value field with an up and a down arrow at its right end and an edit box for typing. In
// number mode it steps a float between limits, shown with a fixed number of decimals and a units
// text; in string-list mode it walks through the caller's list of texts (read-only). A held arrow
// repeats, faster and faster.
//
// A number is clamped to its limits when it is committed: when the focus leaves the edit box, at
// each arrow step, and whenever the owner reads it (GetValue) or sets it; typing is never
// corrected on the way, so "15" can be typed where the minimum is 10. A read while the user types
// clamps the value without rewriting the text under the caret; the text follows at the commit.
//
// Notices to the owner (WM_COMMAND, wParam id): lParam ControlHandleParam(WM_COMMAND, hwnd) for a
// typed change (and for a commit that clamped the value), ControlHandleParam(WM_LBUTTONUP, hwnd)
// for each arrow step: a click steps once, on its release; a held arrow steps at every repeat
// (told when the value changed) and once more on the release. Dragging off the arrows cancels
// the press: no further step.
#pragma once

#include "toolkit/edit_box.h"
#include "toolkit/xlib_window.h"

#include <cstdint>

// States.
constexpr std::int16_t kSpinUpperUp = 0x1;
constexpr std::int16_t kSpinUpperPressed = 0x2;
constexpr std::int16_t kSpinLowerUp = 0x4;
constexpr std::int16_t kSpinLowerPressed = 0x8;
constexpr std::int16_t kSpinDisabled = 0x1000; // set by the owner: commands and clicks ignored

// Flags.
constexpr std::int16_t kSpinSunkenFrame = 0x1; // outer sunken frame (2, 5)
constexpr std::int16_t kSpinPlainFrame = 0x2;  // frame in the settings' penColor
constexpr std::int16_t kSpinNumbers = 0x10;
constexpr std::int16_t kSpinStrings = 0x20; // set when a string list is given; clears 0x10
constexpr std::int16_t kSpinHasHint = 0x1000;

constexpr int kSpinEditIdOffset = 1000; // the edit box's id: the spin button's id + 1000
constexpr int kSpinFirstRepeatMs = 200;
constexpr int kSpinRepeatStepMs = 25;
constexpr int kSpinLastRepeatMs = 10; // the shortest interval a timer keeps

class XLibSpinButton : public XLibControl {
public:
    // strings (not copied) with stringCount > 0 select string-list mode. The edit box is built
    // at once: id + 1000, 64 characters, in editTextStyle.
    XLibSpinButton(WindowBase* parentObject, const char* text, int controlId, int left, int top,
                   int width, int height, std::int16_t spinFlags, std::int16_t arrowColorIndex,
                   std::int16_t editTextStyleValue, float minimum, float maximum, float stepSize,
                   std::int16_t decimalCount, float startValue, const char* unitsText,
                   const char* const* stringList, std::int16_t stringListCount,
                   std::int16_t startIndex);

    void OnCreated() override;
    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    void FillWindowClass(WNDCLASSA* windowClass) override;

    // Clamp, then return.
    float GetValue();
    std::int16_t GetIndex();
    // Store, clamp and show.
    void SetValue(float newValue);
    void SetIndex(std::int16_t newIndex);
    // The value is clamped at the next read or display.
    void SetRange(float minimum, float maximum, float stepSize, std::int16_t decimalCount);
    // At most 31 characters, shown at the next display.
    void SetUnits(const char* unitsText);
    // At most 199 characters.
    void SetHint(const char* hintText);

    std::int16_t state = kSpinUpperUp | kSpinLowerUp;
    std::int16_t flags = 0;
    std::int16_t decimals = 0;
    std::int16_t arrowColor = 0;
    std::int16_t editTextStyle = 0;
    std::int16_t busy = 0; // 1 while the edit box's text is being replaced
    float min = 0, max = 0, step = 0, value = 0;
    char units[32] = {};
    const char* const* strings = nullptr;
    std::int16_t stringCount = 0;
    std::int16_t stringIndex = 0;
    std::int16_t repeatMs = kSpinFirstRepeatMs;
    std::int16_t arrowWidth = 11;
    UINT_PTR timer = 0;
    HWND previousCapture = nullptr;
    HDC paintDc = nullptr;
    char hint[200] = {};
    EditBox* edit = nullptr;

private:
    bool InStringMode() const { return (flags & kSpinStrings) != 0; }
    bool IsDisabled() const { return (state & kSpinDisabled) != 0; }
    bool UpperPressed() const { return (state & kSpinUpperPressed) != 0; }
    bool LowerPressed() const { return (state & kSpinLowerPressed) != 0; }
    bool EditHasFocus() const;
    int ArrowLeft() const;
    // Keeps the value or index within its limits; true when that changed it.
    bool ClampValue();
    // Clamps; a change is shown at once, or after typing ends when the user is typing.
    void ClampAndShow();
    void UpdateText();
    void ReadTypedText();
    // Focus left the edit box: clamp and show the value in its own form.
    void Commit();
    void StepOnce();
    void ReleaseArrows();
    void StopTimer();
    void Notify(UINT cause);
    void Paint(HDC dc);
    void PaintArrow(HDC dc, int top, int bottom, bool pressed, bool up);

    bool displayPending_ = false; // a setter changed what is shown; the next display shows it
};
