// Program-wide settings and shared tables, created with their defaults at first use, read from
// the INI file at start-up and written back at shutdown.
#pragma once

#include "engine/font_description.h"
#include "engine/graphics_kernel.h"
#include "platform/win32.h"

#include <cstddef>
#include <cstdint>

// Options bits.
enum OptionFlag : std::uint32_t {
    OptionToolBar = 0x1,
    OptionStatusBar = 0x2,
    OptionRulers = 0x4,
    OptionScrollBars = 0x8,
    OptionPageMode = 0x10,
    OptionMonochrome = 0x20,
    OptionAbortPolling = 0x40,
    OptionTopDownAxis = 0x80,
    OptionPageMarks = 0x100,
    OptionControlPolygons = 0x200,
    OptionSnapToGrid = 0x400,
    OptionCrosshair = 0x800,
    OptionCoordinates1 = 0x1000,
    OptionCoordinates2 = 0x2000,
    OptionCoordinates3 = 0x4000,
    OptionPick2 = 0x10000,
    OptionPick3 = 0x20000,
    OptionPick4 = 0x40000,
    OptionFontCache10 = 0x100000,
    OptionIdleMode = 0x200000,
    OptionHints = 0x400000,
    OptionBrowserPreview = 0x1000000,
    OptionFontPreview = 0x2000000,
    OptionNoIniWrite = 0x10000000,
    OptionNewWithoutAsking = 0x20000000,
};

inline constexpr std::uint32_t kDefaultOptions = 0x035223CF;

// Redraw request bits.
inline constexpr std::uint32_t kRedrawModified = 0x1;
inline constexpr std::uint32_t kRedrawTitle = 0x1000;
inline constexpr std::uint32_t kRedrawRulers = 0x2000;
inline constexpr std::uint32_t kRedrawCanvas = 0x4000;
inline constexpr std::uint32_t kRedrawMain = 0x8000;
inline constexpr std::uint32_t kRedrawNoControlPolygons = 0x10000000;

struct ToolWindowRect {
    std::int32_t left;
    std::int32_t top;
    std::int32_t width;
    std::int32_t height;
};

inline constexpr int kRecentFiles = 5;
inline constexpr int kToolWindows = 6;
inline constexpr int kGuides = 500;

struct AppSettings {
    std::uint32_t options;
    std::uint32_t redrawFlags;
    std::int16_t reserved;
    char startupFolder[260];
    char programFolder[260];
    char exeName[260];
    char title[80];
    HINSTANCE instance;
    HWND mainWindow;
    HWND canvasWindow;
    HWND horizontalRuler;
    HWND verticalRuler;
    HWND horizontalScrollBar;
    HWND verticalScrollBar;
    ToolWindowRect toolWindowRects[kToolWindows];
    std::int16_t toolWindowFlags[kToolWindows];
    FontSpec defaultFont;
    GxAttributes defaultAttributes;
    // Page set-up (inches).
    std::int16_t paperSize;
    float pageWidth;
    float pageHeight;
    float marginLeft;
    float marginRight;
    float marginTop;
    float marginBottom;
    std::int16_t unit;
    std::int16_t orientation; // 0 portrait, 1 landscape
    std::int16_t copies;
    std::int16_t pageExtra;
    char drawingsFolder[260];
    char drawingName[260];
    char recentPaths[kRecentFiles][260];
    char recentNames[kRecentFiles][260];
    char fontsFolder[260];
    char paletteFile[260];
    // View.
    std::int16_t zoomIndex;
    float zoom;
    float scrollX;
    float scrollY;
    std::int16_t scrollPosX;
    std::int16_t scrollMaxX;
    std::int16_t scrollPosY;
    std::int16_t scrollMaxY;
    HFONT uiFont;
    std::uint16_t bitMasks[16];
    // Bezier tables: squares and cubes of t = k/80 in 1.17 fixed point, steps and increments
    // by fineness.
    std::int32_t bezierT2[80];
    std::int32_t bezierT3[80];
    std::int16_t bezierSteps[5];
    std::int32_t bezierIncrements[5];
    // Sine and cosine of every whole degree 0..360 (single precision).
    float sinTable[361];
    float cosTable[361];
    RECT pageRect;
    float gridX;
    float gridY;
    float gridOriginY;
    std::int32_t guideX[kGuides];
    std::int32_t guideY[kGuides];
    std::int16_t guideCountX;
    std::int16_t guideCountY;
    // The editor's current tool (a command id: 26 Select, 40 and 41 zoom, 90-102 the drawing
    // tools, 34 Trace), set by the main window's command dispatch.
    std::int16_t currentTool;
};

AppSettings* GetSettings();
// -1 for a null instance, else the result of LoadSettings.
int InitSettings(HINSTANCE instance, const char* title, std::uint32_t redrawFlags);
// 0 read, -1 no INI file, 3 cannot be opened.
int LoadSettings();
// Writes the INI file (unless switched off) and releases the engine's resources; -1 for a zero
// owner, 5 when the INI file could not be written (the old one is kept), else 0.
int SaveSettingsOnExit(HINSTANCE owner);
int SetAppWindows(HINSTANCE owner, HWND mainWindow, HWND canvas, HWND horizontalRuler,
                  HWND verticalRuler, HWND horizontalScrollBar, HWND verticalScrollBar);
int RequestRedraw(std::uint32_t bits);
int GetProgramVersion();

// The INI file's lines as SaveSettingsOnExit writes them.
void FormatSettingsLines(const AppSettings* settings, void (*add)(void* user, const char* line),
                         void* user);
// Applies one INI line (without its line end) to the settings.
void ApplySettingsLine(AppSettings* settings, const char* line);
// The full path of the INI file ("<program folder>\<exe name>.INI").
void GetSettingsFilePath(char* out, std::size_t size);
// A path given relative to the folder the program was started in, made absolute (the program
// folder becomes current at start-up). Absolute paths are copied; false when it does not fit.
bool ResolveStartupPath(const char* path, char* out, std::size_t size);
// JoinPath on copies of the inputs, which stay as they are; 0, or -1 with an empty out.
int JoinPathCopy(const char* folder, const char* name, char* out);
// A folder below the program folder ("DRAWINGS", "FONTS", "PALETTES", "STYLES").
void GetProgramSubfolder(const char* subfolder, char* out);
// Fills the record with its defaults and tables (program and start-up folders included).
void SetDefaultSettings(AppSettings* settings);
