/*
 * Checks lookup by id in a resource module built from constant tables. RegisterResourceModule sets
 * the one current module and returns the one before it, and the Find functions search whichever is
 * current, giving null when there is none or the id is missing. The first test needs to run before
 * any registration. Icon pictures are searched within one icon, without the registered module.
 */
#include "platform/kernel/resource_table.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// Menus nest through the last field: the bar's "&File" entry points to this list, while a plain
// command or separator has an empty one.
constexpr MenuItemResource kPopupItems[] = {
    {0, 7, "&Open", {}},
    {kMenuItemSeparator, 0, "", {}},
};
constexpr MenuItemResource kBarItems[] = {{kMenuItemPopup, 0, "&File", kPopupItems}};
// The ids stand out of numeric order, so finding menu 2 shows that the tables need not be sorted.
constexpr MenuResource kMenus[] = {{9, kBarItems}, {2, kBarItems}};
constexpr AcceleratorResource kKeys[] = {{kAccelVirtKey | kAccelControl, 'N', 3}};
constexpr AcceleratorTableResource kTables[] = {{1, kKeys}};
constexpr std::uint32_t kPixels[] = {0xFF0000, 0x00FF00};
// Two bitmaps share id 5 and differ in width, 2 against 1, so a test can tell which of them was
// found.
constexpr BitmapResource kBitmaps[] = {{5, 2, 1, kPixels}, {5, 1, 1, kPixels}, {6, 1, 1, kPixels}};
// A mask takes one bit per pixel: a row of 32 pixels fills 4 bytes, and there are 32 rows. The
// 16-pixel icon mask needs 2 bytes for each of its 16 rows.
constexpr std::uint8_t kMask[32 * 4] = {};
constexpr CursorResource kCursors[] = {{26, 32, 32, 3, 4, kMask, kMask}};
constexpr std::uint32_t kIconPixels[16 * 16] = {};
constexpr std::uint8_t kIconMask[2 * 16] = {};
constexpr IconImageResource kIconImages[] = {{16, 16, kIconPixels, kIconMask}};
constexpr IconResource kIcons[] = {{1, kIconImages}};
constexpr ResourceModule kModule = {kMenus, kTables, kBitmaps, kCursors, kIcons};

TEST(ResourceTable, NothingIsFoundBeforeAModuleIsRegistered) {
    ASSERT_EQ(GetResourceModule(), nullptr);
    EXPECT_EQ(FindMenuResource(9), nullptr);
    EXPECT_EQ(FindAcceleratorTableResource(1), nullptr);
    EXPECT_EQ(FindBitmapResource(5), nullptr);
    EXPECT_EQ(FindCursorResource(26), nullptr);
    EXPECT_EQ(FindIconResource(1), nullptr);
}

TEST(ResourceTable, FindsEachKindByIdAndGivesNullForAMissingId) {
    RegisterResourceModule(&kModule);
    const MenuResource* menu = FindMenuResource(2);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->id, 2);
    ASSERT_EQ(menu->items.size(), 1u);
    EXPECT_STREQ(menu->items[0].items[0].text, "&Open");
    EXPECT_EQ(FindAcceleratorTableResource(1)->entries[0].cmd, 3);
    EXPECT_EQ(FindCursorResource(26)->hotspotY, 4);
    EXPECT_EQ(FindIconResource(1)->images.size(), 1u);
    EXPECT_EQ(FindBitmapResource(6)->width, 1);

    EXPECT_EQ(FindMenuResource(1), nullptr);
    EXPECT_EQ(FindAcceleratorTableResource(2), nullptr);
    EXPECT_EQ(FindBitmapResource(0), nullptr);
    // 5 + 65536 is 65541, whose low 16 bits are 5. Cutting the id down before comparing would
    // wrongly find bitmap 5.
    EXPECT_EQ(FindBitmapResource(5 + 65536), nullptr); // no wrap to a 16-bit id
    EXPECT_EQ(FindCursorResource(27), nullptr);
    EXPECT_EQ(FindIconResource(2), nullptr);
}

TEST(ResourceTable, TheFirstEntryWithAnIdWins) {
    RegisterResourceModule(&kModule);
    EXPECT_EQ(FindBitmapResource(5)->width, 2);
}

TEST(ResourceTable, RegisteringReturnsTheModuleItReplaces) {
    EXPECT_EQ(RegisterResourceModule(&kModule), nullptr);
    constexpr ResourceModule empty{};
    EXPECT_EQ(RegisterResourceModule(&empty), &kModule);
    EXPECT_EQ(FindMenuResource(9), nullptr);
    // The registry holds the address of a local object here, so it has to be cleared before the
    // test returns and that object is gone.
    EXPECT_EQ(RegisterResourceModule(nullptr), &empty);
    EXPECT_EQ(FindBitmapResource(6), nullptr);
}

TEST(ResourceTable, FindsAnIconPictureBySize) {
    // The result is the table's own entry, not a copy, so the addresses are compared.
    EXPECT_EQ(FindIconImage(kIcons[0], 16, 16), &kIconImages[0]);
    EXPECT_EQ(FindIconImage(kIcons[0], 32, 32), nullptr);
    EXPECT_EQ(FindIconImage(kIcons[0], 16, 32), nullptr);
    EXPECT_EQ(MaskStride(32), 4);
    // 17 bits fill two bytes and one bit of a third, so the row is rounded up to 3.
    EXPECT_EQ(MaskStride(17), 3);
}

} // namespace
} // namespace platform
