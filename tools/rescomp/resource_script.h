// The resource script: menus and accelerator tables written out, bitmaps, cursors and icons named
// by their picture files. Syntax (a "//" comment runs to the end of its line):
//
//     PALETTE "palette.txt"                     shared colours of every picture file
//     MENU 1
//     BEGIN
//         POPUP "&File"
//         BEGIN
//             MENUITEM "&New\tCtrl+N", 3        text and command id; options GRAYED, INACTIVE,
//             MENUITEM SEPARATOR                CHECKED may follow, each after a comma
//         END
//     END
//     ACCELERATORS 1
//     BEGIN
//         "N", 3, VIRTKEY, CONTROL             key, command, flags (VIRTKEY, NOINVERT, SHIFT,
//         VK_DELETE, 20, VIRTKEY               CONTROL, ALT); a key is a quoted character or a
//     END                                      VK_ name
//     BITMAP 3 "bitmaps/new.pix"
//     CURSOR 26 "cursors/select.pix"
//     ICON 1 "icons/icon16.pix" "icons/icon32.pix"
//
// Strings are Windows-1252 bytes with the escapes \t (TAB), \\ and \". File names are relative to
// the script's folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rescomp {

struct MenuItem {
    std::uint32_t flags = 0; // platform::kMenuItem... values
    std::uint16_t id = 0;
    std::string text;
    std::vector<MenuItem> items; // a popup's items
};

struct Menu {
    std::uint16_t id = 0;
    std::vector<MenuItem> items;
};

struct Accelerator {
    std::uint8_t fVirt = 0; // platform::kAccel... values
    std::uint16_t key = 0;
    std::uint16_t cmd = 0;
};

struct AcceleratorTable {
    std::uint16_t id = 0;
    std::vector<Accelerator> entries;
};

enum class ImageKind { Bitmap, Cursor, Icon };

// A BITMAP, CURSOR or ICON statement: its id and picture files (one, or one per icon size).
struct ImageStatement {
    ImageKind kind = ImageKind::Bitmap;
    std::uint16_t id = 0;
    std::vector<std::string> files;
    int line = 0;
};

struct ResourceScript {
    std::string paletteFile; // empty: no shared palette
    std::vector<Menu> menus;
    std::vector<AcceleratorTable> acceleratorTables;
    std::vector<ImageStatement> images;
};

// Parses a script; on failure returns false with the line and the reason in error. Ids must be
// 1-65535 and unique within each kind of resource.
bool ParseResourceScript(const std::string& text, ResourceScript& script, std::string& error);

// The virtual-key code of a VK_ name the script accepts, or -1.
int VirtualKeyByName(const std::string& name);

} // namespace rescomp
