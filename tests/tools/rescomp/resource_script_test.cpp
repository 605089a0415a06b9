/*
 * Checks how script text becomes menus, accelerator tables and picture statements, and which
 * message each kind of mistake gives. Valid scripts are parsed from literals and the resulting
 * structures are compared field by field. Broken ones are listed in a table, and their messages
 * must match exactly, line number included.
 */
#include "tools/rescomp/resource_script.h"

#include "platform/kernel/resource_table.h"

#include <gtest/gtest.h>

namespace rescomp {
namespace {

TEST(ResourceScript, ReadsMenusWithPopupsSeparatorsAndOptions) {
    ResourceScript script;
    std::string error;
    // The raw string passes backslashes through unchanged, so \t and \" are decoded by the script
    // parser and not by C++. It also mixes in comments, both on a line of their own and after a
    // statement.
    ASSERT_TRUE(ParseResourceScript(R"(// a comment
MENU 7
BEGIN
    POPUP "&File"
    BEGIN
        MENUITEM "&New\tCtrl+N", 3   // trailing comment
        MENUITEM SEPARATOR
        POPUP "&More"
        BEGIN
            MENUITEM "Say \"hi\" \\ there", 9, GRAYED, CHECKED
        END
    END
END
)",
                                    script, error))
        << error;
    ASSERT_EQ(script.menus.size(), 1u);
    const Menu& menu = script.menus[0];
    EXPECT_EQ(menu.id, 7);
    // Only the outer popup is a direct child of the menu; everything else hangs below it.
    ASSERT_EQ(menu.items.size(), 1u);
    const MenuItem& file = menu.items[0];
    EXPECT_EQ(file.flags, platform::kMenuItemPopup);
    EXPECT_EQ(file.text, "&File");
    // The separator counts as an item of its own, so the popup has three children: an entry, a
    // separator and a nested popup.
    ASSERT_EQ(file.items.size(), 3u);
    EXPECT_EQ(file.items[0].text, "&New\tCtrl+N");
    EXPECT_EQ(file.items[0].id, 3);
    EXPECT_EQ(file.items[1].flags, platform::kMenuItemSeparator);
    EXPECT_EQ(file.items[2].items[0].text, "Say \"hi\" \\ there");
    // Options after the id add up as flag bits, in whatever number they are given.
    EXPECT_EQ(file.items[2].items[0].flags, platform::kMenuItemGrayed | platform::kMenuItemChecked);
}

TEST(ResourceScript, ReadsAcceleratorsWithCharactersKeyNamesAndFlags) {
    ResourceScript script;
    std::string error;
    // The four entries cover a quoted letter, a named key, a named key with two extra options, and
    // a plain character without VIRTKEY.
    ASSERT_TRUE(ParseResourceScript("ACCELERATORS 1\nBEGIN\n"
                                    "  \"N\", 3, VIRTKEY, CONTROL\n"
                                    "  VK_PRIOR, 55, VIRTKEY, SHIFT\n"
                                    "  VK_F10, 124, VIRTKEY, ALT, NOINVERT\n"
                                    "  \"+\", 42\n"
                                    "END\n",
                                    script, error))
        << error;
    const std::vector<Accelerator>& keys = script.acceleratorTables.at(0).entries;
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(keys[0].fVirt, platform::kAccelVirtKey | platform::kAccelControl);
    EXPECT_EQ(keys[0].key, 'N');
    EXPECT_EQ(keys[0].cmd, 3);
    // Key names are turned into Windows virtual-key codes: VK_PRIOR is 0x21, and VK_F10 below is
    // 0x79.
    EXPECT_EQ(keys[1].key, 0x21);
    EXPECT_EQ(keys[1].fVirt, platform::kAccelVirtKey | platform::kAccelShift);
    EXPECT_EQ(keys[2].key, 0x79);
    EXPECT_EQ(keys[2].fVirt,
              platform::kAccelVirtKey | platform::kAccelAlt | platform::kAccelNoInvert);
    // Without VIRTKEY the entry stands for a typed character, so no flag is set and the key is the
    // character code itself.
    EXPECT_EQ(keys[3].fVirt, 0);
    EXPECT_EQ(keys[3].key, '+');
}

TEST(ResourceScript, ReadsPictureStatementsAndThePalette) {
    ResourceScript script;
    std::string error;
    ASSERT_TRUE(ParseResourceScript("PALETTE \"p.pal\"\nBITMAP 3 \"a.pix\"\nCURSOR 3 \"c.pix\"\n"
                                    "ICON 1 \"i16.pix\" \"i32.pix\"\n",
                                    script, error))
        << error;
    EXPECT_EQ(script.paletteFile, "p.pal");
    ASSERT_EQ(script.images.size(), 3u);
    EXPECT_EQ(script.images[0].kind, ImageKind::Bitmap);
    EXPECT_EQ(script.images[1].kind, ImageKind::Cursor);
    EXPECT_EQ(script.images[1].id, 3); // ids are unique per kind only
    // An icon statement may list several files; their order in the script is kept here, and no
    // picture is opened at this stage.
    EXPECT_EQ(script.images[2].files, (std::vector<std::string>{"i16.pix", "i32.pix"}));
    // The line is stored so that errors found later, when the pictures are loaded, can still point
    // to the statement.
    EXPECT_EQ(script.images[2].line, 4);
}

struct BrokenScript {
    const char* text;
    const char* error;
};

// Names the case by what it expects, so that a failing case is easy to find.
void PrintTo(const BrokenScript& c, std::ostream* out) {
    *out << '"' << c.error << '"';
}

class ResourceScriptErrors : public testing::TestWithParam<BrokenScript> {};

TEST_P(ResourceScriptErrors, AreRefusedWithLineAndReason) {
    ResourceScript script;
    std::string error;
    EXPECT_FALSE(ParseResourceScript(GetParam().text, script, error));
    // The whole message is compared, so a changed wording or a line counted differently fails the
    // case.
    EXPECT_EQ(error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResourceScriptErrors,
    testing::Values(
        BrokenScript{"BITMAP 3 \"a.pix\"\nBITMAP 3 \"b.pix\"\n", "line 2: the id 3 is used twice"},
        BrokenScript{"BITMAP 0 \"a.pix\"\n", "line 1: the number 0 is outside 1-65535"},
        BrokenScript{"BITMAP 70000 \"a.pix\"\n", "line 1: the number 70000 is outside 1-65535"},
        BrokenScript{"BITMAP x1 \"a.pix\"\n", "line 1: expected a number"},
        BrokenScript{"MENU 1\nBEGIN\n  MENUITEM \"&Open\n",
                     "line 3: the string has no closing quote"},
        BrokenScript{"MENU 1\nBEGIN\n  MENUITEM \"a\\n\", 3\nEND\n",
                     "line 3: only \\t, \\\\ and \\\" are escapes in a string"},
        BrokenScript{"MENU 1\nBEGIN\n  MENUITEM \"a\" 3\nEND\n", "line 3: expected a comma"},
        BrokenScript{"MENU 1\nBEGIN\n  MENUITEM \"a\", 3, BOLD\nEND\n",
                     "line 3: unknown menu item option 'BOLD'"},
        BrokenScript{"MENU 1\nBEGIN\n  MENUITEM \"a\", 3\n",
                     "line 4: expected MENUITEM, POPUP or END"},
        BrokenScript{"MENU 1\n  MENUITEM \"a\", 3\n", "line 2: expected BEGIN"},
        BrokenScript{"ACCELERATORS 1\nBEGIN\n  \"N\", 3, CONTROL\nEND\n",
                     "line 3: SHIFT, CONTROL and ALT need VIRTKEY"},
        BrokenScript{"ACCELERATORS 1\nBEGIN\n  \"n\", 3, VIRTKEY\nEND\n",
                     "line 3: a VIRTKEY character is an upper-case letter or a digit"},
        BrokenScript{"ACCELERATORS 1\nBEGIN\n  VK_F13, 3, VIRTKEY\nEND\n",
                     "line 3: unknown key name 'VK_F13'"},
        BrokenScript{"ACCELERATORS 1\nBEGIN\n  VK_F1, 3\nEND\n", "line 3: a VK_ key needs VIRTKEY"},
        BrokenScript{"ACCELERATORS 1\nBEGIN\n  112, 3, VIRTKEY\nEND\n",
                     "line 3: a key is a quoted character or a VK_ name"},
        BrokenScript{"ACCELERATORS 1\nBEGIN\n  \"NO\", 3\nEND\n", "line 3: a key is one character"},
        BrokenScript{"DIALOG 1\n", "line 1: unknown statement 'DIALOG'"}));

} // namespace
} // namespace rescomp
