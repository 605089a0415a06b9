// Drawing of our Win32 subset: device contexts, pens, brushes, bitmaps, regions, clipping,
// mapping modes, paths, the drawing primitives and the bit-block transfers. Everything is drawn
// in software, aliased and pixel-exact, into 32-bit pixel buffers (platform/gdi/).
#pragma once

#include "platform/include/win32_types.h"

// Stock objects (GetStockObject).
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define OEM_FIXED_FONT 10
// The stock numbers have gaps at 9 and 15, so a loop or table over them must allow for indexes
// without a name here.
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define SYSTEM_FIXED_FONT 16
#define DEFAULT_GUI_FONT 17

// Object types (GetObjectType, GetCurrentObject).
#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_DC 3
#define OBJ_PAL 5
#define OBJ_FONT 6
#define OBJ_BITMAP 7
#define OBJ_REGION 8
#define OBJ_METAFILE 9
#define OBJ_MEMDC 10
#define OBJ_METADC 4
#define OBJ_ENHMETADC 12
#define OBJ_ENHMETAFILE 13

// Pen styles.
#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
#define PS_NULL 5
#define PS_INSIDEFRAME 6
#define PS_STYLE_MASK 0x0000000F

// Brush styles and hatches.
#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL
#define BS_HATCHED 2
#define BS_PATTERN 3
#define HS_HORIZONTAL 0
#define HS_VERTICAL 1
#define HS_FDIAGONAL 2
#define HS_BDIAGONAL 3
#define HS_CROSS 4
#define HS_DIAGCROSS 5

// Binary raster operations (SetROP2).
#define R2_BLACK 1
// Each code is a four-bit truth table plus one, with bit 2 * pen + destination giving the result.
// R2_COPYPEN is 13: 12 is binary 1100, set exactly where the pen bit is 1. R2_XORPEN is 7: 6 is
// binary 0110, set where the two differ.
#define R2_NOTMERGEPEN 2
#define R2_MASKNOTPEN 3
#define R2_NOTCOPYPEN 4
#define R2_MASKPENNOT 5
#define R2_NOT 6
#define R2_XORPEN 7
#define R2_NOTMASKPEN 8
#define R2_MASKPEN 9
#define R2_NOTXORPEN 10
#define R2_NOP 11
#define R2_MERGENOTPEN 12
#define R2_COPYPEN 13
#define R2_MERGEPENNOT 14
#define R2_MERGEPEN 15
#define R2_WHITE 16

// Ternary raster operations (BitBlt, StretchBlt, PatBlt).
#define SRCCOPY 0x00CC0020u
// Bits 16 to 23 are the truth table, indexed by 4 * pattern + 2 * source + destination. Here 0xEE
// is clear at indexes 0 and 4, where source and destination are both 0, which makes it their OR.
// PATCOPY's 0xF0 is set just where the pattern is 1.
#define SRCPAINT 0x00EE0086u
#define SRCAND 0x008800C6u
#define SRCINVERT 0x00660046u
#define SRCERASE 0x00440328u
#define NOTSRCCOPY 0x00330008u
#define NOTSRCERASE 0x001100A6u
#define MERGECOPY 0x00C000CAu
#define MERGEPAINT 0x00BB0226u
#define PATCOPY 0x00F00021u
#define PATPAINT 0x00FB0A09u
#define PATINVERT 0x005A0049u
#define DSTINVERT 0x00550009u
#define BLACKNESS 0x00000042u
#define WHITENESS 0x00FF0062u

// Background modes, fill modes, stretch modes.
#define TRANSPARENT 1
// Background, fill and stretch modes start at 1, which leaves 0 free as the setters' failure
// result. The groups reuse the same numbers, so a constant passed to the wrong setter goes
// unnoticed by the compiler.
#define OPAQUE 2
#define ALTERNATE 1
// Two nested rectangles drawn in the same direction show the difference: the inner one has winding
// number 2 and is filled, whereas ALTERNATE counts two crossings and leaves a hole.
#define WINDING 2
#define BLACKONWHITE 1
#define WHITEONBLACK 2
#define COLORONCOLOR 3
#define HALFTONE 4
#define STRETCH_ANDSCANS BLACKONWHITE
#define STRETCH_ORSCANS WHITEONBLACK
#define STRETCH_DELETESCANS COLORONCOLOR

// Mapping modes.
#define MM_TEXT 1
#define MM_LOMETRIC 2
#define MM_HIMETRIC 3
// From MM_LOMETRIC to MM_TWIPS the unit is a physical length and y grows upwards, unlike MM_TEXT.
// One inch is 254, 2540, 100, 1000 and 1440 units in the order listed.
#define MM_LOENGLISH 4
#define MM_HIENGLISH 5
#define MM_TWIPS 6
#define MM_ISOTROPIC 7
#define MM_ANISOTROPIC 8

// Region results and combine modes.
#define ERROR 0
// An empty region is a successful result, distinct from ERROR at 0. Code that tests for mere
// nonzero treats an empty clip as something to draw in.
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3
#define RGN_ERROR ERROR
#define RGN_AND 1
#define RGN_OR 2
#define RGN_XOR 3
// The one combine mode here where the order of the sources matters: it keeps the part of the first
// that lies outside the second.
#define RGN_DIFF 4
#define RGN_COPY 5

// Device capabilities (GetDeviceCaps).
#define DRIVERVERSION 0
#define TECHNOLOGY 2
#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define NUMCOLORS 24
#define RASTERCAPS 38
#define LOGPIXELSX 88
// Turns point sizes into pixels: points * LOGPIXELSY / 72. At 96 dots per inch, 10 points give
// 13.33, which MulDiv rounds to 13.
#define LOGPIXELSY 90
#define PHYSICALWIDTH 110
#define PHYSICALHEIGHT 111
#define PHYSICALOFFSETX 112
#define PHYSICALOFFSETY 113
#define DT_PLOTTER 0
#define DT_RASDISPLAY 1
#define DT_RASPRINTER 2
#define DT_METAFILE 5

// Printer escapes.
#define GETPHYSPAGESIZE 12
#define GETPRINTINGOFFSET 13

// Device-independent bitmaps.
#define BI_RGB 0
#define BI_RLE8 1
#define BI_RLE4 2
#define BI_BITFIELDS 3
#define DIB_RGB_COLORS 0
#define DIB_PAL_COLORS 1
#define CBM_INIT 4

// A COLORREF made from red, green and blue has a zero top byte, so this value can't collide with
// such a colour.
#define CLR_INVALID 0xFFFFFFFFu
#ifndef GDI_ERROR
#define GDI_ERROR 0xFFFFFFFFu
#endif
// The -1 is widened to pointer size before it becomes a handle, so all bits are set on 64-bit
// builds too. GDI_ERROR has 32 bits and would not compare equal there.
#define HGDI_ERROR ((HANDLE)(LONG_PTR)-1)

struct LOGPEN {
    UINT lopnStyle;
    POINT lopnWidth;
    COLORREF lopnColor;
};
using LPLOGPEN = LOGPEN*;

struct LOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    // Pointer-sized because the brush style decides its meaning: an HS_ number for BS_HATCHED, a
    // bitmap handle for BS_PATTERN.
    ULONG_PTR lbHatch;
};
using LPLOGBRUSH = LOGBRUSH*;

struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
};
using LPBITMAP = BITMAP*;

// Blue comes first in memory, the reverse of COLORREF, which keeps red in its lowest byte. Copying
// one to the other unconverted swaps red and blue.
struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};

struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    // A positive height means the bottom row is stored first; a negative one means top row first.
    // Take the absolute value before sizing a buffer.
    LONG biHeight;
    WORD biPlanes;
    // Uncompressed rows are padded to 4 bytes: (width * bits + 31) / 32 * 4. Five pixels at 24
    // bits need 15 bytes and occupy 16.
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
using LPBITMAPINFOHEADER = BITMAPINFOHEADER*;

struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    // The table really runs past this one element, so allocate for its true length: 256 colours
    // need 40 + 256 * 4 = 1064 bytes.
    RGBQUAD bmiColors[1];
};
using LPBITMAPINFO = BITMAPINFO*;

#pragma pack(push, 2)
// The packing of 2 puts bfSize at offset 2 and makes the struct 14 bytes, as in the file. Natural
// alignment would insert two bytes and give 16, breaking direct reads and writes.
struct BITMAPFILEHEADER {
    WORD bfType;
    DWORD bfSize;
    WORD bfReserved1;
    WORD bfReserved2;
    DWORD bfOffBits;
};
#pragma pack(pop)

// Device contexts.
HDC WINAPI CreateCompatibleDC(HDC hdc);
BOOL WINAPI DeleteDC(HDC hdc);
int WINAPI SaveDC(HDC hdc);
// A positive savedDc is a number SaveDC returned; a negative one counts back, with -1 the latest.
// Restoring an older state also discards those saved after it.
BOOL WINAPI RestoreDC(HDC hdc, int savedDc);
int WINAPI GetDeviceCaps(HDC hdc, int index);
int WINAPI Escape(HDC hdc, int escape, int cbInput, LPCSTR inData, LPVOID outData);
// Keep the returned object and select it back before deleting the new one or the device context.
HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ object);
HGDIOBJ WINAPI GetCurrentObject(HDC hdc, UINT type);

// Attributes.
COLORREF WINAPI SetBkColor(HDC hdc, COLORREF colour);
COLORREF WINAPI GetBkColor(HDC hdc);
int WINAPI SetBkMode(HDC hdc, int mode);
int WINAPI GetBkMode(HDC hdc);
COLORREF WINAPI SetTextColor(HDC hdc, COLORREF colour);
COLORREF WINAPI GetTextColor(HDC hdc);
int WINAPI SetROP2(HDC hdc, int rop2);
int WINAPI GetROP2(HDC hdc);
int WINAPI SetPolyFillMode(HDC hdc, int mode);
int WINAPI GetPolyFillMode(HDC hdc);
int WINAPI SetStretchBltMode(HDC hdc, int mode);
int WINAPI GetStretchBltMode(HDC hdc);
BOOL WINAPI GetCurrentPositionEx(HDC hdc, LPPOINT point);

// Mapping.
int WINAPI SetMapMode(HDC hdc, int mode);
int WINAPI GetMapMode(HDC hdc);
BOOL WINAPI SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT old);
BOOL WINAPI GetWindowOrgEx(HDC hdc, LPPOINT point);
BOOL WINAPI SetWindowExtEx(HDC hdc, int x, int y, LPSIZE old);
BOOL WINAPI GetWindowExtEx(HDC hdc, LPSIZE size);
BOOL WINAPI SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old);
BOOL WINAPI GetViewportOrgEx(HDC hdc, LPPOINT point);
BOOL WINAPI SetViewportExtEx(HDC hdc, int x, int y, LPSIZE old);
BOOL WINAPI GetViewportExtEx(HDC hdc, LPSIZE size);
BOOL WINAPI OffsetWindowOrgEx(HDC hdc, int dx, int dy, LPPOINT old);
BOOL WINAPI OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT old);
BOOL WINAPI DPtoLP(HDC hdc, LPPOINT points, int count);
// Each axis maps as (logical - window origin) * viewport extent / window extent + viewport origin.
// With origins 100 and 20 and extents 1000 and 500, logical 300 becomes 200 * 500 / 1000 + 20 =
// 120.
BOOL WINAPI LPtoDP(HDC hdc, LPPOINT points, int count);

// Objects.
HGDIOBJ WINAPI GetStockObject(int index);
BOOL WINAPI DeleteObject(HGDIOBJ object);
int WINAPI GetObjectA(HANDLE object, int size, LPVOID buffer);
// The macro renames every later use of the identifier, including class members called GetObject,
// in code that includes this header.
#define GetObject GetObjectA
DWORD WINAPI GetObjectType(HGDIOBJ object);
HPEN WINAPI CreatePen(int style, int width, COLORREF colour);
HPEN WINAPI CreatePenIndirect(const LOGPEN* pen);
HBRUSH WINAPI CreateSolidBrush(COLORREF colour);
HBRUSH WINAPI CreateHatchBrush(int hatch, COLORREF colour);
HBRUSH WINAPI CreateBrushIndirect(const LOGBRUSH* brush);

// Bitmaps.
HBITMAP WINAPI CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel,
                            const void* bits);
HBITMAP WINAPI CreateCompatibleBitmap(HDC hdc, int width, int height);
// The pixel memory returned through bits belongs to the bitmap, so the pointer dies with
// DeleteObject.
HBITMAP WINAPI CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits,
                                HANDLE section, DWORD offset);
HBITMAP WINAPI CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                              const BITMAPINFO* info, UINT usage);
int WINAPI GetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits,
                     LPBITMAPINFO info, UINT usage);

// Regions.
HRGN WINAPI CreateRectRgn(int left, int top, int right, int bottom);
HRGN WINAPI CreateRectRgnIndirect(const RECT* rect);
HRGN WINAPI CreatePolygonRgn(const POINT* points, int count, int fillMode);
HRGN WINAPI CreatePolyPolygonRgn(const POINT* points, const INT* counts, int polygons,
                                 int fillMode);
BOOL WINAPI SetRectRgn(HRGN region, int left, int top, int right, int bottom);
// dest must already be a valid region, since its contents are replaced and no handle is created.
// It may also be one of the sources.
int WINAPI CombineRgn(HRGN dest, HRGN source1, HRGN source2, int mode);
int WINAPI OffsetRgn(HRGN region, int dx, int dy);
int WINAPI GetRgnBox(HRGN region, LPRECT rect);
BOOL WINAPI EqualRgn(HRGN region1, HRGN region2);
BOOL WINAPI PtInRegion(HRGN region, int x, int y);
BOOL WINAPI RectInRegion(HRGN region, const RECT* rect);

// Clipping.
int WINAPI SelectClipRgn(HDC hdc, HRGN region);
int WINAPI ExtSelectClipRgn(HDC hdc, HRGN region, int mode);
int WINAPI IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
int WINAPI ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom);
int WINAPI GetClipBox(HDC hdc, LPRECT rect);
// Unlike its neighbours this returns no region type: 1 means a clip region was copied, 0 that none
// is set, -1 failure.
int WINAPI GetClipRgn(HDC hdc, HRGN region);

// Lines, shapes and pixels.
BOOL WINAPI MoveToEx(HDC hdc, int x, int y, LPPOINT old);
// The end point itself is not drawn but becomes the current position, so chained calls don't paint
// a joint twice.
BOOL WINAPI LineTo(HDC hdc, int x, int y);
BOOL WINAPI Polyline(HDC hdc, const POINT* points, int count);
BOOL WINAPI Polygon(HDC hdc, const POINT* points, int count);
BOOL WINAPI PolyPolygon(HDC hdc, const POINT* points, const INT* counts, int polygons);
BOOL WINAPI Rectangle(HDC hdc, int left, int top, int right, int bottom);
BOOL WINAPI Ellipse(HDC hdc, int left, int top, int right, int bottom);
BOOL WINAPI Pie(HDC hdc, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2);
BOOL WINAPI Arc(HDC hdc, int left, int top, int right, int bottom, int x1, int y1, int x2, int y2);
BOOL WINAPI Chord(HDC hdc, int left, int top, int right, int bottom, int x1, int y1, int x2,
                  int y2);
BOOL WINAPI RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height);
int WINAPI FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
int WINAPI FrameRect(HDC hdc, const RECT* rect, HBRUSH brush);
BOOL WINAPI InvertRect(HDC hdc, const RECT* rect);
// Drawn by XOR, so a second call with the same rectangle erases the first.
BOOL WINAPI DrawFocusRect(HDC hdc, const RECT* rect);
BOOL WINAPI DrawIcon(HDC hdc, int x, int y, HICON icon);
COLORREF WINAPI SetPixel(HDC hdc, int x, int y, COLORREF colour);
COLORREF WINAPI GetPixel(HDC hdc, int x, int y);

// Paths.
BOOL WINAPI BeginPath(HDC hdc);
BOOL WINAPI EndPath(HDC hdc);
BOOL WINAPI AbortPath(HDC hdc);
BOOL WINAPI CloseFigure(HDC hdc);
// Works on a path finished with EndPath, and uses it up. To fill and outline the same path, call
// StrokeAndFillPath.
BOOL WINAPI FillPath(HDC hdc);
BOOL WINAPI StrokePath(HDC hdc);
BOOL WINAPI StrokeAndFillPath(HDC hdc);
BOOL WINAPI SelectClipPath(HDC hdc, int mode);
HRGN WINAPI PathToRegion(HDC hdc);

// Bit-block transfers.
BOOL WINAPI PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop);
BOOL WINAPI BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy,
                   DWORD rop);
// Source and destination extents of opposite sign mirror the image along that axis.
BOOL WINAPI StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy,
                       int sourceWidth, int sourceHeight, DWORD rop);
int WINAPI StretchDIBits(HDC hdc, int x, int y, int width, int height, int sx, int sy,
                         int sourceWidth, int sourceHeight, const void* bits,
                         const BITMAPINFO* info, UINT usage, DWORD rop);
// bits holds just the band of lines rows beginning at startScan, so a large image can be sent in
// pieces while info still describes the whole.
int WINAPI SetDIBitsToDevice(HDC hdc, int x, int y, DWORD width, DWORD height, int sx, int sy,
                             UINT startScan, UINT lines, const void* bits, const BITMAPINFO* info,
                             UINT usage);
