/*
 * Keeps the program's one settings record, which GetSettings fills with defaults on its first
 * call. InitSettings then lays the INI file over the defaults line by line, and SaveSettingsOnExit
 * writes the record back and releases the UI font. ApplySettingsLine and FormatSettingsLines are
 * the two halves of the file format, so a change to the fields of one needs the same change in the
 * other. The record also holds the window handles from SetAppWindows, which RequestRedraw uses to
 * invalidate the canvas and rulers.
 */
#include "engine/app_settings.h"

#include "base/line_list.h"
#include "base/paths.h"
#include "base/strings.h"
#include "base/text_files.h"
#include "engine/drawing_context.h"
#include "engine/drawing_document.h"
#include "engine/error_messages.h"
#include "engine/font_hooks.h"
#include "engine/palette.h"
#include "engine/postscript_export.h"
#include "engine/text_hooks.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Null text is copied as an empty string. The limit is passed as a 16-bit number, so size must not
// exceed 32768.
void CopyField(char* out, std::size_t size, const char* text) {
    CopyString(out, text ? text : "", static_cast<std::int16_t>(size - 1));
}

void BuildTables(AppSettings* s) {
    // 361 entries, one per degree, so that 360 itself is a valid index. The last factor is 1/180.
    for (int i = 0; i <= 360; ++i) {
        float angle = static_cast<float>(i) * 3.14159f * 0.0055555557f;
        s->sinTable[i] = std::sin(angle);
        s->cosTable[i] = std::cos(angle);
    }
    float t = 0.0f;
    // Squares and cubes of a curve parameter in fixed point, where 131072 stands for 1. Entry k
    // belongs to (k + 1) / 80, so entry 39 is the middle of the curve, with about 32768 for the
    // square and 16384 for the cube.
    for (int k = 0; k < 80; ++k) {
        t += 0.0125f;
        s->bezierT2[k] = 1 + static_cast<std::int32_t>(t * t * 131072.0f);
        s->bezierT3[k] = 1 + static_cast<std::int32_t>(t * t * t * 131072.0f);
    }
    const std::int16_t steps[5] = {1, 2, 4, 8, 16};
    for (int i = 0; i < 5; ++i) {
        s->bezierSteps[i] = steps[i];
        // The same fixed-point scale: how far the parameter moves for a stride of that many
        // eightieths. It is multiplied before dividing to lose less: 1 gives 1638 and 16 gives
        // 26214.
        s->bezierIncrements[i] = steps[i] * 131072 / 80;
    }
    for (int i = 0; i < 16; ++i) s->bitMasks[i] = static_cast<std::uint16_t>(1u << i);
}

void SetDefaultAttributes(GxAttributes* a) {
    // Fields not named below start at zero, so a new field with another default must be set here.
    std::memset(a, 0, sizeof(GxAttributes));
    a->penColor = kBuiltInPalette[255];
    a->fillColor = kBuiltInPalette[255];
    a->fill2Color = kBuiltInPalette[0];
    a->bezier = 1;
    a->gradientSteps = 10;
    a->gradientAngle = 90;
}

void SetDefaultFont(FontSpec* font) {
    std::memset(font, 0, sizeof(FontSpec));
    font->kind = FontKindTrueType;
    CopyField(font->faceName, sizeof font->faceName, "Times New Roman");
    font->size = 18.0f;
    font->style = FontStyleFilled;
    font->penColor = kBuiltInPalette[255];
    font->fillColor = kBuiltInPalette[255];
    font->fill2Color = kBuiltInPalette[0];
}

// "<exe name>.INI" into a 260-byte buffer; false when it does not fit.
bool IniFileName(const AppSettings* s, char* out) {
    const int n = std::snprintf(out, 260, "%s.INI", s->exeName);
    return n > 0 && n < 260;
}

bool StartsWith(const char* text, const char* key) {
    return std::strncmp(text, key, std::strlen(key)) == 0;
}

void ReadRecentFileLine(AppSettings* s, const char* line) {
    // "XS_Path<digit>=text": a shorter line, or one without the '=', carries no entry.
    if (std::strlen(line) < 9 || line[8] != '=') return;
    // A digit outside the list goes to the nearest slot instead of being dropped: 0 lands in the
    // first.
    int index = line[7] - '1';
    if (index < 0) index = 0;
    if (index > kRecentFiles - 1) index = kRecentFiles - 1;
    // The two prefixes have the same length and differ at position 3, P for a path and N for a
    // name, so one set of offsets serves both.
    char* target = line[3] == 'P' ? s->recentPaths[index] : s->recentNames[index];
    CopyField(target, 260, line + 9);
    TrimLeadingBlanks(target);
    TrimTrailingBlanks(target);
}

} // namespace

void SetDefaultSettings(AppSettings* s) {
    // Clears the whole record, including window handles and the UI font, without releasing
    // anything, so it is meant for a record not yet in use.
    std::memset(s, 0, sizeof(AppSettings));
    s->options = kDefaultOptions;
    // Taken before InitSettings changes the current directory; ResolveStartupPath needs the folder
    // the program was started from.
    GetCurrentFolder(s->startupFolder);
    // The drawings and fonts folders below are built from programFolder, so it has to be filled
    // and upper-cased first.
    GetModuleFolderAndName(nullptr, s->programFolder, s->exeName);
    for (char* p = s->programFolder; *p; ++p)
        *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    SetDefaultFont(&s->defaultFont);
    SetDefaultAttributes(&s->defaultAttributes);
    s->paperSize = 4;
    s->pageWidth = 8.27f;
    s->pageHeight = 11.69f;
    s->marginLeft = s->marginRight = s->marginTop = s->marginBottom = 0.5f;
    s->unit = 0;
    // Portrait, to agree with the default A4 portrait sizes.
    s->orientation = 0;
    s->copies = 1;
    s->pageExtra = 1;
    JoinPathCopy(s->programFolder, "DRAWINGS", s->drawingsFolder);
    JoinPathCopy(s->programFolder, "FONTS", s->fontsFolder);
    // Index and factor must agree: entry 6 of kZoomFactors is 1.
    s->zoomIndex = 6;
    s->zoom = 1.0f;
    s->currentTool = 26;
    BuildTables(s);
}

int JoinPathCopy(const char* folder, const char* name, char* out) {
    // JoinPath works on local copies, so the arguments may be constant strings or null.
    char a[260], b[260];
    CopyField(a, sizeof a, folder);
    CopyField(b, sizeof b, name);
    return JoinPath(a, b, out);
}

void GetProgramSubfolder(const char* subfolder, char* out) {
    JoinPathCopy(GetSettings()->programFolder, subfolder, out);
}

AppSettings* GetSettings() {
    static AppSettings settings;
    static bool initialised = false;
    if (!initialised) {
        // The flag is set before the defaults are filled in, so a GetSettings call made during
        // that work gets the record as it stands instead of starting over without end.
        initialised = true;
        SetDefaultSettings(&settings);
    }
    return &settings;
}

int InitSettings(HINSTANCE instance, const char* title, std::uint32_t redrawFlags) {
    if (!instance) return -1;
    AppSettings* s = GetSettings();
    s->instance = instance;
    s->redrawFlags = redrawFlags;
    InstallTextHooks();
    InstallPostScriptHooks();
    CopyField(s->title, sizeof s->title, title);
    SetCurrentDirectoryA(s->programFolder);
    // Created once; a repeated call keeps the font already there.
    if (!s->uiFont) {
        HDC screen = CreateCompatibleDC(nullptr);
        LOGFONTA font{};
        // Seven points in device pixels, negative because GDI then takes it as character height
        // rather than cell height. At 96 dpi this is -9. Without a screen context 96 dpi is
        // assumed.
        font.lfHeight = -MulDiv(7, screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96, 72);
        font.lfWeight = 300;
        font.lfPitchAndFamily = 18;
        font.lfOutPrecision = 3;
        font.lfClipPrecision = 2;
        font.lfQuality = 2;
        CopyField(font.lfFaceName, sizeof font.lfFaceName, "Arial");
        s->uiFont = CreateFontIndirectA(&font);
        if (screen) DeleteDC(screen);
    }
    // The palette name can come from the INI file, so the palette is loaded after it. The return
    // value is that of LoadSettings, so -1 can simply mean that no INI file exists yet.
    int result = LoadSettings();
    if (s->paletteFile[0] != '\0') {
        char folder[260];
        GetProgramSubfolder("PALETTES", folder);
        LoadPalette(GetPalette(), folder, s->paletteFile);
    }
    return result;
}

void GetSettingsFilePath(char* out, std::size_t size) {
    const AppSettings* s = GetSettings();
    const int n = std::snprintf(out, size, "%s\\%s.INI", s->programFolder, s->exeName);
    // A path that does not fit becomes an empty string rather than a shortened one, which could
    // name another file. The size must be at least 1.
    if (n < 0 || static_cast<std::size_t>(n) >= size) out[0] = '\0';
}

// Applies one line over the current values. Keys are case-sensitive, and lines with an unknown
// key, such as the section header, are ignored.
void ApplySettingsLine(AppSettings* s, const char* line) {
    if (StartsWith(line, "Options=")) {
        unsigned int options;
        if (std::sscanf(line + 8, "%8x", &options) == 1) s->options = options;
    } else if (StartsWith(line, "Page=")) {
        // sscanf stops at the first field it cannot read, and the variables start with the current
        // values, so a short line changes just its leading fields. "Page=9,8.5,11" sets paper,
        // width and height and keeps the margins. The integers go through int because the fields
        // have 16 bits.
        int paper = s->paperSize, unit = s->unit, orientation = s->orientation;
        std::sscanf(line + 5, "%d,%f,%f,%f,%f,%f,%f,%d,%d", &paper, &s->pageWidth, &s->pageHeight,
                    &s->marginLeft, &s->marginRight, &s->marginTop, &s->marginBottom, &unit,
                    &orientation);
        s->paperSize = static_cast<std::int16_t>(paper);
        s->unit = static_cast<std::int16_t>(unit);
        s->orientation = static_cast<std::int16_t>(orientation);
    } else if (StartsWith(line, "GxSet=")) {
        GxAttributes& a = s->defaultAttributes;
        // Slots 1 to 3 are placeholders that keep the indexes in step with the field order in the
        // file; the colours in those places are read separately.
        int v[15] = {a.renderType,
                     0,
                     0,
                     0,
                     a.lineStyle,
                     a.lineWidth,
                     a.bezier,
                     a.fillMode,
                     a.freehandSpacing,
                     a.gradientType,
                     a.gradientSteps,
                     a.gradientXOffset,
                     a.gradientYOffset,
                     a.gradientAngle,
                     a.gradientParameter};
        // FormatSettingsLines writes colours as signed 32-bit numbers. The wider type accepts
        // those as well as large unsigned ones, and the cast back takes the low bits.
        long long pen = a.penColor, fill = a.fillColor, fill2 = a.fill2Color;
        std::sscanf(line + 6, "%d,%lld,%lld,%lld,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d", &v[0], &pen,
                    &fill, &fill2, &v[4], &v[5], &v[6], &v[7], &v[8], &v[9], &v[10], &v[11], &v[12],
                    &v[13], &v[14]);
        a.renderType = static_cast<std::int16_t>(v[0]);
        a.penColor = static_cast<CmykColor>(pen);
        a.fillColor = static_cast<CmykColor>(fill);
        a.fill2Color = static_cast<CmykColor>(fill2);
        a.lineStyle = static_cast<std::uint16_t>(v[4]);
        a.lineWidth = static_cast<std::int16_t>(v[5]);
        a.bezier = static_cast<std::int16_t>(v[6]);
        a.fillMode = static_cast<std::int16_t>(v[7]);
        a.freehandSpacing = static_cast<std::int16_t>(v[8]);
        a.gradientType = static_cast<std::int16_t>(v[9]);
        a.gradientSteps = static_cast<std::int16_t>(v[10]);
        a.gradientXOffset = static_cast<std::int16_t>(v[11]);
        a.gradientYOffset = static_cast<std::int16_t>(v[12]);
        a.gradientAngle = static_cast<std::int16_t>(v[13]);
        a.gradientParameter = static_cast<std::int16_t>(v[14]);
    } else if (StartsWith(line, "Palette=")) {
        CopyField(s->paletteFile, sizeof s->paletteFile, line + 8);
    } else if (StartsWith(line, "Font=")) {
        ParseFontSpec(&s->defaultFont, line + 5);
    } else if (StartsWith(line, "TBox=")) {
        int f[5] = {s->toolWindowFlags[0], s->toolWindowFlags[1], s->toolWindowFlags[2],
                    s->toolWindowFlags[3], s->toolWindowFlags[4]};
        std::sscanf(line + 5, "%d,%d,%d,%d,%d", &f[0], &f[1], &f[2], &f[3], &f[4]);
        for (int i = 0; i < 5; ++i) s->toolWindowFlags[i] = static_cast<std::int16_t>(f[i]);
    } else if (StartsWith(line, "TBox") && line[4] >= '1' && line[4] <= '4' && line[5] == '=') {
        ToolWindowRect& r = s->toolWindowRects[line[4] - '0'];
        std::sscanf(line + 6, "%d,%d,%d,%d", &r.left, &r.top, &r.width, &r.height);
    } else if (StartsWith(line, "XS_Path") || StartsWith(line, "XS_Name")) {
        ReadRecentFileLine(s, line);
    }
}

int LoadSettings() {
    char path[300];
    GetSettingsFilePath(path, sizeof path);
    // A missing file gives -1 and keeps the defaults, while a file that is there but cannot be
    // read gives ErrorOpen. A path that did not fit is empty and counts as missing.
    if (std::strlen(path) >= 260 || _access(path, 0) != 0) return -1;
    if (_access(path, 4) != 0) return ErrorOpen;
    LineList lines = nullptr;
    char folder[260], name[260];
    AppSettings* s = GetSettings();
    CopyField(folder, sizeof folder, s->programFolder);
    if (!IniFileName(s, name) || LoadLineList(folder, name, &lines, 255, 0) == -1) {
        // The list is freed on failure too, since loading may have stopped partway.
        FreeLineList(&lines);
        return ErrorOpen;
    }
    for (TextLine* line = lines; line; line = line->next) {
        const char* text = GetLineText(line);
        // Blank lines and those starting with an asterisk or a semicolon are comments.
        if (text[0] == '\0' || text[0] == '*' || text[0] == ';') continue;
        ApplySettingsLine(s, text);
    }
    FreeLineList(&lines);
    return 0;
}

// Produces the file's lines one at a time through the callback. They share one buffer, so the
// callback must use or copy the text before it returns.
void FormatSettingsLines(const AppSettings* s, void (*add)(void* user, const char* line),
                         void* user) {
    char line[400];
    std::snprintf(line, sizeof line, "[%s]", s->exeName);
    add(user, line);
    add(user, "");
    std::snprintf(line, sizeof line, "Options=%08x", s->options);
    add(user, line);
    // Lengths are kept to two decimals, so a margin of 0.125 does not come back exactly after
    // saving and loading.
    std::snprintf(line, sizeof line, "Page=%d,%.2f,%.2f,%.2f,%.2f,%.2f,%.2f,%d,%d", s->paperSize,
                  s->pageWidth, s->pageHeight, s->marginLeft, s->marginRight, s->marginTop,
                  s->marginBottom, s->unit, s->orientation);
    add(user, line);
    const GxAttributes& a = s->defaultAttributes;
    std::snprintf(line, sizeof line, "GxSet=%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d",
                  a.renderType, static_cast<std::int32_t>(a.penColor),
                  static_cast<std::int32_t>(a.fillColor), static_cast<std::int32_t>(a.fill2Color),
                  a.lineStyle, a.lineWidth, a.bezier, a.fillMode, a.freehandSpacing, a.gradientType,
                  a.gradientSteps, a.gradientXOffset, a.gradientYOffset, a.gradientAngle,
                  a.gradientParameter);
    add(user, line);
    std::snprintf(line, sizeof line, "Palette=%s", s->paletteFile);
    add(user, line);
    FormatFontSpec(&s->defaultFont, line, sizeof line, "Font=");
    add(user, line);
    std::snprintf(line, sizeof line, "TBox=%d,%d,%d,%d,%d", s->toolWindowFlags[0],
                  s->toolWindowFlags[1], s->toolWindowFlags[2], s->toolWindowFlags[3],
                  s->toolWindowFlags[4]);
    add(user, line);
    for (int i = 1; i <= 4; ++i) {
        const ToolWindowRect& r = s->toolWindowRects[i];
        std::snprintf(line, sizeof line, "TBox%d=%d,%d,%d,%d", i, r.left, r.top, r.width, r.height);
        add(user, line);
    }
    for (int i = 0; i < kRecentFiles; ++i) {
        // Slots are numbered from 1 in the file and from 0 in the arrays; ReadRecentFileLine takes
        // the 1 off again. Empty slots are written too.
        std::snprintf(line, sizeof line, "XS_Path%d=%s", i + 1, s->recentPaths[i]);
        add(user, line);
        std::snprintf(line, sizeof line, "XS_Name%d=%s", i + 1, s->recentNames[i]);
        add(user, line);
    }
}

namespace {

// Collects the formatted lines. last is the tail, so each line is added after the previous one,
// and ok stays false after the first failed insertion.
struct LineSink {
    LineList list = nullptr;
    TextLine* last = nullptr;
    bool ok = true;
};

void AddToSink(void* user, const char* text) {
    LineSink* sink = static_cast<LineSink*>(user);
    if (!sink->ok) return;
    sink->last = InsertLine(&sink->list, sink->last, text, 0, 1);
    sink->ok = sink->last != nullptr;
}

int WriteSettingsFile() {
    AppSettings* s = GetSettings();
    LineSink sink;
    FormatSettingsLines(s, AddToSink, &sink);
    char folder[260], name[260];
    CopyField(folder, sizeof folder, s->programFolder);
    // Nothing is written unless the whole list was built, so a failed insertion leaves the
    // existing file alone instead of replacing it with half the settings.
    int result = sink.ok && IniFileName(s, name) ? SaveLineList(folder, name, sink.list) : -1;
    FreeLineList(&sink.list);
    return result;
}

} // namespace

int SaveSettingsOnExit(HINSTANCE owner) {
    if (!owner) return -1;
    AppSettings* s = GetSettings();
    int result = 0;
    // A failed write changes the result but does not stop the clean-up below. With
    // OptionNoIniWrite set, no write is attempted.
    if (!(s->options & OptionNoIniWrite) && WriteSettingsFile() != 0) {
        // Settings that cannot be kept are reported, not lost without a word.
        char path[300];
        GetSettingsFilePath(path, sizeof path);
        ShowError(path, ErrorWrite);
        result = ErrorWrite;
    }
    ClearDrawing(GetDrawingDocument(), 1);
    if (s->uiFont) {
        DeleteObject(s->uiFont);
        // Cleared so that a later InitSettings creates a new font instead of keeping a deleted
        // handle.
        s->uiFont = nullptr;
    }
    if (GetFontHooks()->freeFontCache) GetFontHooks()->freeFontCache();
    return result;
}

int SetAppWindows(HINSTANCE owner, HWND mainWindow, HWND canvas, HWND horizontalRuler,
                  HWND verticalRuler, HWND horizontalScrollBar, HWND verticalScrollBar) {
    if (!owner) return -1;
    DrawingContext* document = GetDrawingDocument();
    AppSettings* s = GetSettings();
    // Null and dead handles are both stored as null, so RequestRedraw can test for null alone.
    auto keep = [](HWND window) { return window && IsWindow(window) ? window : nullptr; };
    s->mainWindow = keep(mainWindow);
    s->canvasWindow = keep(canvas);
    s->horizontalRuler = keep(horizontalRuler);
    s->verticalRuler = keep(verticalRuler);
    s->horizontalScrollBar = keep(horizontalScrollBar);
    s->verticalScrollBar = keep(verticalScrollBar);
    InitDrawingContext(nullptr, nullptr, document, kOutputWindow);
    if (s->mainWindow) {
        s->redrawFlags |= kRedrawRulers | kRedrawCanvas;
        // The rulers are invalidated without erasing, since RulerPainter fills their whole face;
        // the canvas is erased.
        if (s->horizontalRuler) InvalidateRect(s->horizontalRuler, nullptr, FALSE);
        if (s->verticalRuler) InvalidateRect(s->verticalRuler, nullptr, FALSE);
        if (s->canvasWindow) InvalidateRect(s->canvasWindow, nullptr, TRUE);
    }
    return 0;
}

int RequestRedraw(std::uint32_t bits) {
    AppSettings* s = GetSettings();
    // Without a main window the request is dropped and not remembered.
    if (!s->mainWindow) return 0;
    std::uint32_t previous = s->redrawFlags;
    // Only these four bits are added to the stored flags, and nothing is cleared here. A ruler
    // request still pending from earlier therefore invalidates the rulers again.
    s->redrawFlags |= bits & 0xF000;
    if ((s->redrawFlags & kRedrawRulers) && s->horizontalRuler && s->verticalRuler) {
        InvalidateRect(s->horizontalRuler, nullptr, FALSE);
        InvalidateRect(s->verticalRuler, nullptr, FALSE);
    }
    // Uses the flags from before the call together with the unmasked request, so a canvas redraw
    // that is still pending is repeated as well.
    if (((previous | bits) & kRedrawCanvas) && s->canvasWindow)
        InvalidateRect(s->canvasWindow, nullptr, TRUE);
    return 0;
}

int GetProgramVersion() {
    return 0x0500;
}

bool ResolveStartupPath(const char* path, char* out, std::size_t size) {
    if (!out || size == 0) return false;
    out[0] = '\0';
    if (!path) return false;
    // A drive letter with a colon or a leading slash of either kind counts as absolute and is
    // copied unchanged, and so is an empty path, which succeeds with an empty result. With C:\WORK
    // as startup folder, "a.txt" becomes C:\WORK\a.txt.
    bool absolute = (std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':') ||
                    path[0] == '\\' || path[0] == '/';
    int written;
    if (absolute || path[0] == '\0')
        written = std::snprintf(out, size, "%s", path);
    else
        written = std::snprintf(out, size, "%s\\%s", GetSettings()->startupFolder, path);
    // snprintf returns the length it needed, so a value of size or more means the text was cut
    // off. Such a path is emptied and refused, as is one of 260 characters or more in a larger
    // buffer.
    if (written < 0 || static_cast<std::size_t>(written) >= size || written >= 260) {
        out[0] = '\0';
        return false;
    }
    return true;
}
