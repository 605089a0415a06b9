// The program's compiled-in resources (menus, accelerator tables, bitmaps, cursors, icons), found
// by numeric id. The resource compiler (tools/rescomp) turns the readable files under resources/
// into one ResourceModule; the program registers it once at start with RegisterResourceModule
// (tessalyne::RegisterProgramResources in resources/program_resources.h does that), and the
// window manager's LoadMenuA, LoadAcceleratorsA, LoadBitmapA, LoadCursorA and LoadIconA turn the
// parsed forms found here into Win32 objects. An explicit registration call, rather than a static
// initialiser, keeps the table alive under static linking. A missing id gives null.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace platform {

// Menu item flags; the values are those of the Win32 MF_ flags, so they can be passed on as they
// are.
inline constexpr std::uint32_t kMenuItemGrayed = 0x0001;    // MF_GRAYED
inline constexpr std::uint32_t kMenuItemDisabled = 0x0002;  // MF_DISABLED
inline constexpr std::uint32_t kMenuItemChecked = 0x0008;   // MF_CHECKED
inline constexpr std::uint32_t kMenuItemPopup = 0x0010;     // MF_POPUP
inline constexpr std::uint32_t kMenuItemSeparator = 0x0800; // MF_SEPARATOR

// One item of a menu template: a command item, a separator or a popup with its own items.
struct MenuItemResource {
    std::uint32_t flags; // kMenuItem... bits
    std::uint16_t id;    // command id; 0 for popups and separators
    const char* text;    // Windows-1252; '&' marks the mnemonic, '\t' starts the key text; "" for
                         // separators
    std::span<const MenuItemResource> items; // the popup's items; empty otherwise
};

// A menu template: the menu bar's items (normally all popups).
struct MenuResource {
    std::uint16_t id;
    std::span<const MenuItemResource> items;
};

// Accelerator flags; the values are those of Win32's FVIRTKEY, FNOINVERT, FSHIFT, FCONTROL, FALT.
inline constexpr std::uint8_t kAccelVirtKey = 0x01;
inline constexpr std::uint8_t kAccelNoInvert = 0x02;
inline constexpr std::uint8_t kAccelShift = 0x04;
inline constexpr std::uint8_t kAccelControl = 0x08;
inline constexpr std::uint8_t kAccelAlt = 0x10;

// One accelerator, laid out like Win32's ACCEL: with kAccelVirtKey the key is a virtual-key code,
// otherwise a character code.
struct AcceleratorResource {
    std::uint8_t fVirt;
    std::uint16_t key;
    std::uint16_t cmd;
};

struct AcceleratorTableResource {
    std::uint16_t id;
    std::span<const AcceleratorResource> entries;
};

// A bitmap: width x height pixels, rows from the top, each pixel 0x00RRGGBB.
struct BitmapResource {
    std::uint16_t id;
    int width;
    int height;
    std::span<const std::uint32_t> pixels;
};

// Bytes per row of the one-bit masks of cursors and icons: whole bytes, the leftmost pixel in the
// most significant bit.
constexpr int MaskStride(int width) {
    return (width + 7) / 8;
}

// A two-colour cursor with Win32's mask semantics, pixel by pixel (AND bit, XOR bit): (0, 0)
// black, (0, 1) white, (1, 0) transparent, (1, 1) inverts the screen. Rows from the top.
struct CursorResource {
    std::uint16_t id;
    int width;  // 32
    int height; // 32
    int hotspotX;
    int hotspotY;
    std::span<const std::uint8_t> andMask; // MaskStride(width) * height bytes
    std::span<const std::uint8_t> xorMask; // the same size
};

// One picture of an icon: colour pixels (0x00RRGGBB, rows from the top) and a mask in which a set
// bit marks a transparent pixel (Win32's AND mask).
struct IconImageResource {
    int width;
    int height;
    std::span<const std::uint32_t> pixels;
    std::span<const std::uint8_t> mask; // MaskStride(width) * height bytes
};

// An icon with its pictures in ascending size; the 32 x 32 one is what LoadIconA draws, the others
// serve the window manager's task bar and title bar.
struct IconResource {
    std::uint16_t id;
    std::span<const IconImageResource> images;
};

// Everything the resource compiler produced for one program, each list in ascending id order.
struct ResourceModule {
    std::span<const MenuResource> menus;
    std::span<const AcceleratorTableResource> acceleratorTables;
    std::span<const BitmapResource> bitmaps;
    std::span<const CursorResource> cursors;
    std::span<const IconResource> icons;
};

// Makes module the one the Find functions search (null: none); returns the module registered
// before, so a test can put its own module in place and restore the program's afterwards.
const ResourceModule* RegisterResourceModule(const ResourceModule* module);
const ResourceModule* GetResourceModule();

// Lookups by numeric id in the registered module; null when no module is registered or the id is
// missing.
const MenuResource* FindMenuResource(unsigned id);
const AcceleratorTableResource* FindAcceleratorTableResource(unsigned id);
const BitmapResource* FindBitmapResource(unsigned id);
const CursorResource* FindCursorResource(unsigned id);
const IconResource* FindIconResource(unsigned id);

// The picture of an icon with exactly this size, or null.
const IconImageResource* FindIconImage(const IconResource& icon, int width, int height);

} // namespace platform
