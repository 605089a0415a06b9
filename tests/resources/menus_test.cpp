// Menus 1 and 4 and accelerator table 1 as the program loads them.
#include "resources/program_resources.h"

#include <gtest/gtest.h>

#include <cctype>
#include <compare>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using platform::MenuItemResource;

// Compares the menus and the accelerator table, once registered, with tables written out by hand,
// so that a changed id, caption or key shows up as a failing test. The fixture registers the
// resources before each test, because the lookups by number depend on it. Recursive helpers
// flatten or search the menu tree, and the last test ties the two resources together by parsing
// the key text in the captions and looking it up in the accelerator table.
class ProgramMenus : public testing::Test {
protected:
    void SetUp() override { tessalyne::RegisterProgramResources(); }
};

// Every command item of a menu, depth first: id -> caption.
void CollectCommands(std::span<const MenuItemResource> items,
                     std::multimap<unsigned, std::string>& commands) {
    // A popup contributes only its contents, not an entry of its own. The multimap keeps repeated
    // ids, which the caption test needs to detect a command listed twice.
    for (const MenuItemResource& item : items) {
        if (item.flags & platform::kMenuItemPopup)
            CollectCommands(item.items, commands);
        else if (!(item.flags & platform::kMenuItemSeparator))
            commands.emplace(item.id, item.text);
    }
}

// Depth first, returning the first popup whose caption matches exactly, '&' included. The result
// points into the resource itself, and null means no popup at any depth has that caption.
const MenuItemResource* FindPopup(std::span<const MenuItemResource> items, const char* text) {
    for (const MenuItemResource& item : items) {
        if (!(item.flags & platform::kMenuItemPopup)) continue;
        if (std::string(item.text) == text) return &item;
        if (const MenuItemResource* found = FindPopup(item.items, text)) return found;
    }
    return nullptr;
}

// Takes the direct items only and keeps their order. Separators count too, so an added separator
// makes a comparison with an expected id list fail.
std::vector<unsigned> Ids(const MenuItemResource& popup) {
    std::vector<unsigned> ids;
    for (const MenuItemResource& item : popup.items) ids.push_back(item.id);
    return ids;
}

// The captions the main window's command table gives its menu items, as they must read.
const std::map<unsigned, std::string> kMainMenuCaptions = {
    {3, "&New\tCtrl+N"},
    {4, "&Open...\tCtrl+O"},
    {5, "&Save\tCtrl+S"},
    {6, "Save &As..."},
    {7, "&Import...\tCtrl+I"},
    {8, "&Export...\tCtrl+E"},
    {9, "&Print...\tCtrl+P"},
    {10, "Printer Set&up..."},
    {11, "Print &ClipArt Directory..."},
    {12, "Print &Font Samples..."},
    {13, "E&xit\tAlt+F4"},
    {20, "Cu&t\tCtrl+X"},
    {21, "&Copy\tCtrl+C"},
    {22, "&Paste\tCtrl+V"},
    {23, "P&aste from Clipboard"},
    {25, "&Undo/Redo\tCtrl+Z"},
    {26, "&Select\tF6"},
    {28, "Select Ne&xt\tCtrl+F6"},
    {29, "Select Pre&vious\tAlt+F6"},
    {30, "&Movies..."},
    {31, "&Labels..."},
    {32, "&Font Editor..."},
    {33, "&QEK Editor..."},
    {34, "Tr&ace"},
    {40, "&Zoom"},
    {42, "Zoom &In\t+ (Plus)"},
    {43, "Zoom &Out\t- (Minus)"},
    {44, "Z&oom 1 : 1"},
    {45, "&Redraw\tF5"},
    {46, "&Show Page\tHome"},
    {60, "&Edit...\tF2"},
    {61, "&Style...\tF3"},
    {68, "Group &ALL\tCtrl+A"},
    {69, "&Group\tCtrl+G"},
    {70, "&UnGroup Object\tCtrl+U"},
    {71, "&Horizontal"},
    {72, "&Vertical"},
    {73, "&Horizontal"},
    {74, "&Vertical"},
    {75, "To &Back"},
    {76, "To &Front"},
    {77, "&Down One"},
    {78, "&Up One"},
    {79, "To &Curves"},
    {80, "To &Lines"},
    {81, "To Loo&ps"},
    {82, "&Close"},
    {83, "&Open"},
    {84, "&Fit Text to Curve"},
    {90, "C&hart"},
    {91, "Ci&rcle"},
    {92, "&Curve"},
    {93, "&Ellipse"},
    {94, "&Frame"},
    {95, "&Line"},
    {96, "&Pencil"},
    {97, "PolyC&urve"},
    {98, "PolyL&ine"},
    {99, "Pol&yObject"},
    {100, "Rectan&gle"},
    {101, "&Square"},
    {102, "&Text"},
    {110, "Page &Layout..."},
    {111, "&Color Palette..."},
    {112, "&Preferences..."},
    {113, "Set Default &Font..."},
    {114, "Set Default &Style..."},
    {131, "&Drawing"},
    {132, "&Modify"},
    {133, "&Setup"},
    {134, "&Special"},
    {138, "&About"},
};

TEST_F(ProgramMenus, MainMenuHoldsEveryCommandOnceWithItsCaption) {
    const platform::MenuResource* menu = platform::FindMenuResource(1);
    ASSERT_NE(menu, nullptr);
    std::multimap<unsigned, std::string> commands;
    CollectCommands(menu->items, commands);
    // A plain map can be compared with the expected table as a whole, which catches missing
    // commands, extra ones and changed captions alike. Repeated ids would vanish here, so they are
    // reported first.
    std::map<unsigned, std::string> unique;
    for (const auto& [id, text] : commands) {
        EXPECT_EQ(commands.count(id), 1u) << "command " << id << " appears twice";
        unique[id] = text;
    }
    EXPECT_EQ(unique, kMainMenuCaptions);
}

TEST_F(ProgramMenus, MainMenuStartsWithFileEndingInExit) {
    const platform::MenuResource* menu = platform::FindMenuResource(1);
    ASSERT_NE(menu, nullptr);
    for (const MenuItemResource& item : menu->items)
        EXPECT_TRUE(item.flags & platform::kMenuItemPopup) << item.text;
    const MenuItemResource& file = menu->items[0];
    EXPECT_STREQ(file.text, "&File");
    // The recent files are appended after the last item of the first popup.
    EXPECT_EQ(file.items.back().id, 13);
}

TEST_F(ProgramMenus, SubmenusGroupTheirPairs) {
    const platform::MenuResource* menu = platform::FindMenuResource(1);
    ASSERT_NE(menu, nullptr);
    // Flip and Mirror use the same two captions, Horizontal and Vertical, so only the ids tell
    // whether the right commands sit in the right popup. Order within each group matters as well.
    const struct {
        const char* popup;
        std::vector<unsigned> ids;
    } kGroups[] = {{"Fl&ip", {71, 72}},
                   {"&Mirror", {73, 74}},
                   {"Pa&th", {82, 83}},
                   {"&Order", {75, 76, 77, 78}},
                   {"&Tools", {131, 132, 133, 134}}};
    for (const auto& group : kGroups) {
        const MenuItemResource* popup = FindPopup(menu->items, group.popup);
        ASSERT_NE(popup, nullptr) << group.popup;
        EXPECT_EQ(Ids(*popup), group.ids) << group.popup;
    }
}

// The mnemonic letter of a caption ('&' before it), upper-cased; 0 when there is none.
char Mnemonic(const char* text) {
    // Testing c[1] keeps a '&' at the very end from counting as a mnemonic. "Ci&rcle" gives 'R';
    // upper-casing makes letters that differ only in case collide.
    for (const char* c = text; *c; ++c)
        if (c[0] == '&' && c[1])
            return static_cast<char>(std::toupper(static_cast<unsigned char>(c[1])));
    return 0;
}

// Within each popup every caption has a mnemonic of its own, except the fixed captions in
// exempt.
void ExpectDistinctMnemonics(std::span<const MenuItemResource> items, const std::string& where,
                             const std::set<std::string>& exempt) {
    // A fresh map for each call, so letters need to differ only among the items of one popup. A
    // popup's own caption competes with its siblings in the parent, not with its contents.
    std::map<char, std::string> seen;
    for (const MenuItemResource& item : items) {
        if (item.flags & platform::kMenuItemSeparator) continue;
        // The descent comes before the exemption test, so the contents of an exempt popup are
        // still checked.
        if (item.flags & platform::kMenuItemPopup)
            ExpectDistinctMnemonics(item.items, item.text, exempt);
        // An exempt caption does not claim its letter either. In the Tools popup "&Special" is
        // skipped, which leaves 'S' to "&Setup" alone.
        if (exempt.count(item.text)) continue;
        const char letter = Mnemonic(item.text);
        EXPECT_NE(letter, 0) << where << ": " << item.text << " has no mnemonic";
        // emplace leaves an existing entry untouched, so on a clash the iterator names the earlier
        // caption for the message.
        auto [at, fresh] = seen.emplace(letter, item.text);
        EXPECT_TRUE(fresh) << where << ": " << item.text << " and " << at->second << " share '"
                           << letter << "'";
    }
}

TEST_F(ProgramMenus, MnemonicsAreDistinctWithinEachMenu) {
    // Fixed captions that share a letter with another or have none.
    ExpectDistinctMnemonics(platform::FindMenuResource(1)->items, "menu 1",
                            {"Z&oom 1 : 1", "&Special"});
    ExpectDistinctMnemonics(platform::FindMenuResource(4)->items, "menu 4", {"Zoom +", "Zoom -"});
}

TEST_F(ProgramMenus, FontEditorMenuIsLaidOutAsFixed) {
    const platform::MenuResource* menu = platform::FindMenuResource(4);
    ASSERT_NE(menu, nullptr);
    // Each popup as title, then its items ("-" a separator, otherwise "id caption").
    const std::vector<std::vector<std::string>> expected = {
        {"&Font", "501 &Load...", "502 &Save", "503 Save &As...", "-", "504 E&xit"},
        {"&Edit", "505 &Undo", "-", "506 &Copy", "507 &Paste", "508 &Delete", "-", "509 &Edit"},
        {"&View", "510 &ReDraw", "511 Pre&view", "-", "512 &Previous", "513 &Next", "-",
         "514 Zoom +", "515 Zoom -"},
        {"&Special", "516 &Delete SubPath", "517 &Reverse SubPath", "-", "518 &Scale"},
        {"&Hint", "519 &ALL", "520 &Character Auto", "521 Character &Manual", "522 &Delete",
         "523 De&lete ALL"},
    };
    // The menu is turned into the same text form as the expected table, so one comparison covers
    // order, separators, ids and captions, and a failure prints readable lines.
    std::vector<std::vector<std::string>> actual;
    for (const MenuItemResource& popup : menu->items) {
        std::vector<std::string> lines = {popup.text};
        for (const MenuItemResource& item : popup.items) {
            if (item.flags & platform::kMenuItemSeparator)
                lines.push_back("-");
            else
                lines.push_back(std::to_string(item.id) + " " + item.text);
            // Only one level is written out; a nested popup would appear as an ordinary line with
            // its contents lost, so none is allowed here.
            EXPECT_FALSE(item.flags & platform::kMenuItemPopup);
        }
        actual.push_back(lines);
    }
    EXPECT_EQ(actual, expected);
}

// Virtual-key codes of the keys the main window's table uses.
constexpr unsigned kF1 = 0x70;
// The function keys have consecutive codes, with n counted from 1: F(4) is 0x70 + 4 - 1 = 0x73.
unsigned F(int n) {
    return kF1 + static_cast<unsigned>(n) - 1;
}
// kAdd and kSubtract are the plus and minus of the numeric keypad, not those of the main key
// block.
constexpr unsigned kDelete = 0x2E, kHome = 0x24, kUp = 0x26, kDown = 0x28, kLeft = 0x25,
                   kRight = 0x27, kPageUp = 0x21, kPageDown = 0x22, kAdd = 0x6B, kSubtract = 0x6D;

// The defaulted comparison supplies the ordering std::set needs and goes by modifiers, then key,
// then command. The same key bound to two commands therefore makes two distinct elements.
struct Key {
    std::uint8_t fVirt;
    unsigned key;
    unsigned cmd;
    auto operator<=>(const Key&) const = default;
};

TEST_F(ProgramMenus, AcceleratorTableOneHoldsTheMainWindowKeys) {
    using namespace platform;
    // Every entry is a virtual-key one, so letters are given as capitals, whose character codes
    // equal their virtual-key codes. Modifiers are added as further bits of the same byte.
    const std::uint8_t plain = kAccelVirtKey, ctrl = kAccelVirtKey | kAccelControl,
                       alt = kAccelVirtKey | kAccelAlt, shift = kAccelVirtKey | kAccelShift;
    // A command may have several keys, as 20 has Ctrl+X and Delete. Some commands here, such as 49
    // to 56 for the arrow and page keys, have no item in the main menu.
    const std::set<Key> expected = {
        {ctrl, 'N', 3},       {ctrl, 'O', 4},         {ctrl, 'S', 5},       {ctrl, 'I', 7},
        {ctrl, 'E', 8},       {ctrl, 'P', 9},         {alt, F(4), 13},      {ctrl, 'X', 20},
        {plain, kDelete, 20}, {ctrl, 'C', 21},        {ctrl, 'V', 22},      {ctrl, 'Z', 25},
        {plain, F(6), 26},    {ctrl, F(6), 28},       {alt, F(6), 29},      {ctrl, F(2), 31},
        {shift, F(2), 32},    {alt, F(2), 33},        {plain, kAdd, 42},    {plain, kSubtract, 43},
        {plain, F(5), 45},    {plain, kHome, 46},     {plain, kUp, 49},     {plain, kDown, 50},
        {plain, kLeft, 51},   {plain, kRight, 52},    {plain, kPageUp, 53}, {plain, kPageDown, 54},
        {shift, kPageUp, 55}, {shift, kPageDown, 56}, {plain, F(2), 60},    {plain, F(3), 61},
        {plain, F(4), 62},    {ctrl, 'A', 68},        {ctrl, 'G', 69},      {ctrl, 'U', 70},
        {alt, F(10), 124},    {plain, F(1), 136},
    };
    const AcceleratorTableResource* table = FindAcceleratorTableResource(1);
    ASSERT_NE(table, nullptr);
    std::set<Key> actual;
    for (const AcceleratorResource& entry : table->entries)
        actual.insert({entry.fVirt, entry.key, entry.cmd});
    // The set drops exact repeats, so a smaller size than the table's reveals them; the comparison
    // with the expected set alone would not.
    EXPECT_EQ(actual.size(), table->entries.size()) << "an accelerator is listed twice";
    EXPECT_EQ(actual, expected);
}

// The key text after the TAB of a menu caption as an accelerator: modifiers and key.
bool ParseKeyText(const std::string& text, std::uint8_t& fVirt, unsigned& key) {
    using namespace platform;
    fVirt = kAccelVirtKey;
    std::string rest = text;
    // Each prefix is tried once, in this order, and stripped before the next. "Ctrl+Shift+X" would
    // parse, whereas "Shift+Ctrl+X" would leave "Ctrl+X" and be rejected.
    for (auto [prefix, flag] : {std::pair<const char*, std::uint8_t>{"Ctrl+", kAccelControl},
                                {"Alt+", kAccelAlt},
                                {"Shift+", kAccelShift}}) {
        if (rest.rfind(prefix, 0) == 0) {
            fVirt |= flag;
            rest = rest.substr(std::string(prefix).size());
        }
    }
    // The plus and minus captions carry a word in brackets and need their own cases. "Alt+F6"
    // arrives here as "F6" and gives 0x75; the length test for function keys leaves a lone "F" to
    // be read as the letter.
    if (rest == "+ (Plus)")
        key = kAdd;
    else if (rest == "- (Minus)")
        key = kSubtract;
    else if (rest == "Home")
        key = kHome;
    else if (rest.size() >= 2 && rest[0] == 'F')
        key = F(std::stoi(rest.substr(1)));
    else if (rest.size() == 1)
        key = static_cast<unsigned char>(rest[0]);
    else
        return false;
    return true;
}

// Checks one direction only: a key may exist without being shown, as with commands 31 to 33, whose
// F2 combinations do not appear in their captions.
TEST_F(ProgramMenus, EveryKeyShownInTheMainMenuIsAnAcceleratorOfItsCommand) {
    std::multimap<unsigned, std::string> commands;
    CollectCommands(platform::FindMenuResource(1)->items, commands);
    const platform::AcceleratorTableResource* table = platform::FindAcceleratorTableResource(1);
    ASSERT_NE(table, nullptr);
    int shown = 0;
    for (const auto& [id, caption] : commands) {
        const std::size_t tab = caption.find('\t');
        if (tab == std::string::npos) continue;
        std::uint8_t fVirt = 0;
        unsigned key = 0;
        ASSERT_TRUE(ParseKeyText(caption.substr(tab + 1), fVirt, key)) << caption;
        // Modifiers, key and command must all match in a single entry; the right key on another
        // command does not count.
        bool found = false;
        for (const platform::AcceleratorResource& entry : table->entries)
            found |= entry.fVirt == fVirt && entry.key == key && entry.cmd == id;
        EXPECT_TRUE(found) << caption << " has no accelerator";
        ++shown;
    }
    // Guards against passing without testing anything: if the captions lost their tabs, the loop
    // would skip them all. The number equals the captions with a tab in kMainMenuCaptions and
    // changes with them.
    EXPECT_EQ(shown, 23);
}

} // namespace
