// Text of the system controls: the control's font with its metrics and the advance of every
// byte, tab stops given in dialog units (a quarter of the font's average width), and measuring
// and drawing of Windows-1252 text with tabs expanded. The advances add up exactly to what
// TextOutA draws, so caret positions and hit tests agree with the pixels.
#pragma once

#include "platform/win32.h"

#include <array>
#include <string_view>
#include <vector>

namespace platform {

class ControlFont {
public:
    ControlFont();
    // Takes a font (null: the system font) and measures it.
    void Load(HFONT font);
    HFONT Requested() const { return requested_; } // what WM_GETFONT answers
    HFONT Handle() const;                          // what is selected for drawing
    int Height() const { return height_; }
    int AverageWidth() const { return averageWidth_; }
    int Advance(unsigned char c) const { return advances_[c]; }

private:
    HFONT requested_ = nullptr;
    int height_ = 16;
    int averageWidth_ = 7;
    std::array<int, 256> advances_{};
};

// Tab stops in pixels from the start of the text. With one value (or none) a stop every
// interval; with several, those stops and then stops every interval after the last, the interval
// being the distance between the last two.
class TabStops {
public:
    // dialogUnits null or count 0: a stop every 32 units.
    void Set(const int* dialogUnits, int count, int averageWidth);
    // The first stop right of x.
    int Next(int x) const;

private:
    std::vector<int> stops_;
    int interval_ = 56;
};

// The width of a run of text, tabs taken to the stops (measured from the run's start x0).
int RunWidth(const ControlFont& font, const TabStops& tabs, std::string_view text, int x0 = 0);
// The x of each position 0 ... n of the text relative to its start; size n + 1.
void RunPositions(const ControlFont& font, const TabStops& tabs, std::string_view text,
                  std::vector<int>& xs);
// The position nearest to x (x relative to the text's start).
int PositionFromX(const ControlFont& font, const TabStops& tabs, std::string_view text, int x);

// Draws the characters from ... to of a text whose positions RunPositions gave, with the text's
// start at originX and the top of the line at y, in the DC's font and colours; tabs draw nothing
// and characters wholly outside clipLeft ... clipRight are skipped.
void DrawPositionedText(HDC dc, int originX, int y, std::string_view text,
                        const std::vector<int>& xs, int from, int to, int clipLeft, int clipRight);
// Draws a whole text at (x, y), tabs expanded from x.
void DrawTabbedRun(HDC dc, int x, int y, std::string_view text, const ControlFont& font,
                   const TabStops& tabs, int clipLeft, int clipRight);

} // namespace platform
