// Audit of the UI text files TSLYA.TXT and TSLYB.TXT: every entry the program reads exists, fits
// its buffer and its control, and no line is silently passed over by the loader's rules.
#include "base/ui_text_table.h"
#include "resources/text_width.h"
#include "resources/ui_text_audit.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace {

using ui_text_audit::LoadTable;
using ui_text_audit::UiTable;

// Binary mode keeps CR and LF as they are in the file, which the line end checks below depend on.
// A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string DataFile(const char* name) {
    return ReadFile(std::string(TESSALYNE_SOURCE_DIR) + "/data/" + name);
}

// How the program shows an entry, and so what it must fit.
enum class Kind {
    Text,      // a message, a question or a piece of a composed text
    Hint,      // floating hint and status line: at most 199 characters
    Title,     // a window title or caption: at most 63 characters
    Label,     // a static label or read-out of the given width
    Button,    // a push button of the given width (frame and bevel inside)
    Check,     // a check box or radio button: its text in bold beside a 20-pixel box
    Group,     // a group box title: blank, text, blank over the frame, at most 61 characters
    Tab,       // a tab name: at most 31 characters
    Item,      // an entry of a drop-down list of the given width
    Spin,      // an entry of a spin button of the given width (arrows at its right)
    ToolTitle, // the title of a floating tool window, in 8-point Arial
    Unit,      // a unit name, drawn in the 24-pixel ruler corner
    Chars,     // a text of which only the given number of characters shows
};

// entry is the index in the loaded table: the number after D for a section, StartIndex plus that
// number for the main file. For Kind::Chars width holds a number of characters, not pixels.
struct Use {
    int entry;
    Kind kind;
    int width = 0; // pixels, for the kinds that have one
};

// What one load needs and what it must deliver. uses lists the entries that must have a text and
// fit; an index that it leaves out may be empty. Each entry in uses must be below count, because
// the tests index the loaded table with it unchecked. A section of 0 or more is the StartIndex of
// a section in TSLYB.TXT.
struct Table {
    int section; // -1: TSLYA.TXT
    int count;
    int bufferSize;
    std::vector<Use> uses;
};

// Adds entries first..last of one kind.
void Add(std::vector<Use>& uses, int first, int last, Kind kind, int width = 0) {
    // Both ends are included, so a single entry is given as first and last alike; 20, 31 adds
    // twelve.
    for (int entry = first; entry <= last; ++entry) uses.push_back({entry, kind, width});
}

Table MainTexts() {
    // The hint of a command is entry 220 plus its id, so the highest id below, 139, takes entry
    // 359, the last that a count of 360 allows. A command with a higher id needs a larger count
    // here.
    Table t{-1, 360, 18000, {}};
    Add(t.uses, 4, 8, Kind::Unit);
    Add(t.uses, 9, 9, Kind::Title);
    Add(t.uses, 11, 11, Kind::Hint);
    Add(t.uses, 12, 12, Kind::Text);
    Add(t.uses, 14, 19, Kind::Title);
    Add(t.uses, 20, 31, Kind::Text);
    Add(t.uses, 33, 36, Kind::Text);
    Add(t.uses, 40, 62, Kind::Text);
    Add(t.uses, 70, 70, Kind::Text);
    Add(t.uses, 71, 71, Kind::Title);
    Add(t.uses, 72, 72, Kind::Text);
    Add(t.uses, 73, 76, Kind::Title);
    // Floating tool windows: Drawing and Special have two columns (58 pixels), Modify and Setup
    // three (84 pixels).
    t.uses.push_back({211, Kind::ToolTitle, 58});
    t.uses.push_back({212, Kind::ToolTitle, 84});
    t.uses.push_back({213, Kind::ToolTitle, 84});
    t.uses.push_back({214, Kind::ToolTitle, 58});
    // Hints of every command with a menu item, a bar button or a tool id.
    for (int id : {3,   4,   5,   6,   7,   8,   9,   10,  11,  12,  13,  14,  15,  16,  17,  18,
                   20,  21,  22,  23,  25,  26,  28,  29,  30,  31,  32,  33,  34,  40,  41,  42,
                   43,  44,  45,  46,  60,  61,  62,  68,  69,  70,  71,  72,  73,  74,  75,  76,
                   77,  78,  79,  80,  81,  82,  83,  84,  90,  91,  92,  93,  94,  95,  96,  97,
                   98,  99,  100, 101, 102, 110, 111, 112, 113, 114, 115, 117, 118, 119, 120, 121,
                   122, 123, 124, 125, 126, 127, 128, 131, 132, 133, 134, 137, 138, 139})
        t.uses.push_back({220 + id, Kind::Hint});
    return t;
}

// One table per section of TSLYB.TXT, in rising StartIndex. Each count but the last is the
// distance to the next StartIndex: section 60 has 20 entries because the next one starts at 80. A
// section that outgrows its count has to push the later ones up, and the list of headers tested
// further down changes with them.
std::vector<Table> SectionTables() {
    std::vector<Table> tables;
    { // file browser
        // Entries are counted from 0 within the section, so entry 9 here is D009 under
        // StartIndex=0. The numbers missing between the ranges, such as 1 and 17 to 19, are not
        // checked for a text.
        Table t{0, 60, 2048, {}};
        Add(t.uses, 0, 0, Kind::Title);
        Add(t.uses, 2, 3, Kind::Group, 308);
        Add(t.uses, 4, 5, Kind::Label, 148);
        // A button loses 8 pixels to its frame and bevel, so this one leaves 28 for its text and
        // the 64-pixel ones below leave 56.
        Add(t.uses, 6, 6, Kind::Button, 36);
        Add(t.uses, 7, 8, Kind::Check, 220);
        Add(t.uses, 9, 16, Kind::Button, 64);
        Add(t.uses, 20, 40, Kind::Hint);
        Add(t.uses, 42, 42, Kind::Hint);
        Add(t.uses, 48, 51, Kind::Text);
        Add(t.uses, 52, 52, Kind::Title);
        Add(t.uses, 53, 53, Kind::Label, 368);
        Add(t.uses, 55, 55, Kind::Title);
        Add(t.uses, 56, 56, Kind::Label, 368);
        Add(t.uses, 58, 58, Kind::Chars, 13); // the preview shows 13 characters of it
        tables.push_back(t);
    }
    { // file copy
        Table t{60, 20, 512, {}};
        Add(t.uses, 0, 0, Kind::Title);
        Add(t.uses, 1, 2, Kind::Label, 40);
        Add(t.uses, 3, 7, Kind::Hint);
        Add(t.uses, 10, 13, Kind::Text);
        tables.push_back(t);
    }
    { // file types: extensions and their descriptions in the 220-pixel type list
        Table t{80, 40, 512, {}};
        // Sixteen extensions and sixteen descriptions, in two runs that start 20 apart.
        // FileTypeExtensionsAreBareAndUpperCase checks the extensions by position, so their order
        // counts.
        Add(t.uses, 0, 15, Kind::Text);
        Add(t.uses, 20, 35, Kind::Item, 220);
        tables.push_back(t);
    }
    { // bitmap export
        Table t{120, 10, 512, {}};
        Add(t.uses, 0, 0, Kind::Title);
        Add(t.uses, 1, 4, Kind::Label, 120);
        Add(t.uses, 5, 8, Kind::Hint);
        Add(t.uses, 9, 9, Kind::Text);
        tables.push_back(t);
    }
    { // character viewer
        Table t{130, 10, 256, {}};
        Add(t.uses, 0, 0, Kind::Title);
        Add(t.uses, 1, 2, Kind::Group, 80);
        Add(t.uses, 4, 5, Kind::Hint);
        tables.push_back(t);
    }
    { // chart dialog: tabs 108 pixels wide
        Table t{140, 20, 2048, {}};
        Add(t.uses, 0, 0, Kind::Title);
        Add(t.uses, 2, 6, Kind::Tab, 108);
        Add(t.uses, 8, 12, Kind::Hint);
        tables.push_back(t);
    }
    { // chart File page
        Table t{160, 30, 2048, {}};
        Add(t.uses, 0, 1, Kind::Group, 140);
        Add(t.uses, 2, 4, Kind::Button, 120);
        Add(t.uses, 5, 10, Kind::Hint);
        Add(t.uses, 11, 11, Kind::Group, 296);
        Add(t.uses, 12, 14, Kind::Button, 96);
        Add(t.uses, 15, 20, Kind::Hint);
        Add(t.uses, 21, 21, Kind::Check, 140);
        Add(t.uses, 22, 22, Kind::Hint);
        Add(t.uses, 23, 26, Kind::Title);
        tables.push_back(t);
    }
    { // chart Axes page
        Table t{190, 30, 2048, {}};
        Add(t.uses, 0, 1, Kind::Group, 140);
        Add(t.uses, 2, 5, Kind::Check, 124);
        Add(t.uses, 6, 9, Kind::Label, 60);
        Add(t.uses, 10, 17, Kind::Hint);
        Add(t.uses, 20, 20, Kind::Group, 140);
        Add(t.uses, 21, 21, Kind::Check, 124);
        Add(t.uses, 22, 23, Kind::Label, 60);
        Add(t.uses, 25, 27, Kind::Hint);
        tables.push_back(t);
    }
    { // chart Edit page
        Table t{220, 20, 2048, {}};
        Add(t.uses, 0, 1, Kind::Group, 144);
        Add(t.uses, 2, 5, Kind::Button, 64);
        Add(t.uses, 6, 13, Kind::Hint);
        Add(t.uses, 14, 14, Kind::Group, 96);
        Add(t.uses, 15, 15, Kind::Button, 80);
        Add(t.uses, 16, 17, Kind::Hint);
        Add(t.uses, 18, 18, Kind::Title);
        Add(t.uses, 19, 19, Kind::Text);
        tables.push_back(t);
    }
    { // chart Style page
        Table t{240, 50, 2048, {}};
        Add(t.uses, 0, 0, Kind::Group, 180);
        Add(t.uses, 1, 2, Kind::Label, 80);
        Add(t.uses, 3, 4, Kind::Hint);
        Add(t.uses, 5, 5, Kind::Group, 180);
        Add(t.uses, 6, 8, Kind::Check, 164);
        Add(t.uses, 9, 10, Kind::Button, 76);
        Add(t.uses, 11, 16, Kind::Hint);
        Add(t.uses, 17, 17, Kind::Group, 128);
        Add(t.uses, 18, 20, Kind::Check, 112);
        Add(t.uses, 21, 23, Kind::Hint);
        Add(t.uses, 24, 24, Kind::Group, 128);
        Add(t.uses, 25, 28, Kind::Check, 112);
        Add(t.uses, 29, 32, Kind::Hint);
        Add(t.uses, 33, 33, Kind::Group, 128);
        Add(t.uses, 34, 34, Kind::Check, 112);
        Add(t.uses, 35, 35, Kind::Label, 56);
        Add(t.uses, 36, 37, Kind::Hint);
        Add(t.uses, 38, 38, Kind::Group, 128);
        Add(t.uses, 39, 40, Kind::Check, 112);
        Add(t.uses, 41, 42, Kind::Hint);
        Add(t.uses, 43, 43, Kind::Group, 128);
        Add(t.uses, 44, 46, Kind::Check, 112);
        Add(t.uses, 47, 49, Kind::Hint);
        tables.push_back(t);
    }
    { // chart Types page: row buttons 112 pixels wide
        Table t{290, 50, 2048, {}};
        Add(t.uses, 0, 21, Kind::Button, 112);
        Add(t.uses, 25, 46, Kind::Hint);
        tables.push_back(t);
    }
    { // font editor
        // The section with the highest count and the largest buffer. A buffer too small for its
        // texts shows up as a stop reason in the loading test, not as a text cut short.
        Table t{340, 120, 4096, {}};
        Add(t.uses, 0, 0, Kind::Title);
        Add(t.uses, 1, 1, Kind::Group, 220);
        Add(t.uses, 2, 8, Kind::Label, 108);
        Add(t.uses, 9, 9, Kind::Group, 220);
        Add(t.uses, 10, 15, Kind::Label, 108);
        Add(t.uses, 16, 16, Kind::Group, 220);
        Add(t.uses, 17, 27, Kind::Label, 54);
        Add(t.uses, 30, 52, Kind::Hint);
        Add(t.uses, 60, 81, Kind::Button, 80);
        Add(t.uses, 85, 106, Kind::Hint);
        Add(t.uses, 107, 107, Kind::Title);
        Add(t.uses, 108, 109, Kind::Label, 368);
        Add(t.uses, 110, 113, Kind::Label, 88);
        Add(t.uses, 114, 114, Kind::Text);
        Add(t.uses, 115, 115, Kind::Title);
        Add(t.uses, 116, 116, Kind::Label, 368);
        Add(t.uses, 117, 118, Kind::Title);
        Add(t.uses, 119, 119, Kind::Text);
        tables.push_back(t);
    }
    { // font dialog
        Table t{460, 80, 2048, {}};
        Add(t.uses, 1, 1, Kind::Label, 192);
        Add(t.uses, 2, 2, Kind::Group, 140);
        Add(t.uses, 3, 3, Kind::Label, 124);
        Add(t.uses, 4, 4, Kind::Group, 140);
        Add(t.uses, 5, 7, Kind::Check, 84);
        Add(t.uses, 8, 8, Kind::Check, 124);
        Add(t.uses, 9, 9, Kind::Group, 140);
        Add(t.uses, 10, 14, Kind::Check, 124);
        Add(t.uses, 15, 15, Kind::Group, 140);
        Add(t.uses, 16, 18, Kind::Check, 124);
        Add(t.uses, 19, 19, Kind::Group, 140);
        Add(t.uses, 20, 23, Kind::Button, 64);
        Add(t.uses, 25, 47, Kind::Hint);
        Add(t.uses, 48, 48, Kind::Label, 190);
        Add(t.uses, 51, 53, Kind::Label, 192);
        Add(t.uses, 55, 72, Kind::Text);
        tables.push_back(t);
    }
    { // color picker
        Table t{540, 20, 1024, {}};
        Add(t.uses, 0, 0, Kind::Title);
        // 16 pixels leave 12, the height of the font, so these labels have room for about one
        // letter.
        Add(t.uses, 1, 4, Kind::Label, 16);
        Add(t.uses, 5, 10, Kind::Hint);
        tables.push_back(t);
    }
    { // line and fill style dialog
        Table t{560, 70, 2048, {}};
        Add(t.uses, 1, 1, Kind::Label, 140);
        Add(t.uses, 2, 6, Kind::Button, 92);
        Add(t.uses, 7, 10, Kind::Label, 140);
        Add(t.uses, 11, 14, Kind::Label, 72);
        Add(t.uses, 20, 39, Kind::Hint);
        // The same 140 pixels leave different room by kind: a label 136, a list entry 116, a spin
        // button entry 124.
        Add(t.uses, 40, 44, Kind::Item, 140);
        Add(t.uses, 48, 50, Kind::Spin, 140);
        Add(t.uses, 52, 64, Kind::Spin, 140);
        Add(t.uses, 66, 69, Kind::Spin, 140);
        tables.push_back(t);
    }
    { // labels window
        Table t{630, 20, 512, {}};
        Add(t.uses, 0, 1, Kind::Title);
        Add(t.uses, 2, 4, Kind::Tab, 120);
        Add(t.uses, 10, 11, Kind::Text);
        Add(t.uses, 12, 13, Kind::Title);
        Add(t.uses, 19, 19, Kind::Text);
        tables.push_back(t);
    }
    { // labels page
        Table t{650, 30, 1024, {}};
        Add(t.uses, 0, 0, Kind::Group, 248);
        Add(t.uses, 1, 2, Kind::Check, 112);
        Add(t.uses, 3, 3, Kind::Button, 120);
        Add(t.uses, 4, 10, Kind::Button, 64);
        Add(t.uses, 11, 11, Kind::Check, 128);
        Add(t.uses, 12, 14, Kind::Text);
        Add(t.uses, 15, 27, Kind::Hint);
        Add(t.uses, 29, 29, Kind::Title);
        tables.push_back(t);
    }
    { // dimensions page
        Table t{680, 80, 2048, {}};
        Add(t.uses, 0, 0, Kind::Group, 184);
        Add(t.uses, 1, 20, Kind::Label, 52);
        Add(t.uses, 22, 22, Kind::Label, 220);
        Add(t.uses, 23, 23, Kind::Group, 180);
        Add(t.uses, 24, 25, Kind::Check, 64);
        Add(t.uses, 26, 26, Kind::Check, 164);
        Add(t.uses, 27, 28, Kind::Check, 92);
        Add(t.uses, 29, 29, Kind::Group, 180);
        // The narrowest check boxes in these tables: only 30 pixels of bold text fit beside the
        // box.
        Add(t.uses, 30, 32, Kind::Check, 50);
        Add(t.uses, 33, 34, Kind::Button, 86);
        Add(t.uses, 35, 35, Kind::Check, 180);
        Add(t.uses, 40, 69, Kind::Hint);
        Add(t.uses, 75, 75, Kind::Title);
        tables.push_back(t);
    }
    { // numbering page
        Table t{760, 20, 1024, {}};
        Add(t.uses, 0, 0, Kind::Group, 180);
        Add(t.uses, 1, 1, Kind::Check, 164);
        Add(t.uses, 2, 7, Kind::Label, 60);
        Add(t.uses, 10, 18, Kind::Hint);
        tables.push_back(t);
    }
    { // page layout
        Table t{780, 40, 1024, {}};
        Add(t.uses, 0, 0, Kind::Title);
        Add(t.uses, 1, 1, Kind::Group, 160);
        Add(t.uses, 2, 4, Kind::Check, 92);
        Add(t.uses, 5, 7, Kind::Check, 52);
        Add(t.uses, 8, 8, Kind::Group, 144);
        Add(t.uses, 9, 10, Kind::Label, 60);
        Add(t.uses, 11, 11, Kind::Group, 104);
        Add(t.uses, 12, 13, Kind::Check, 96);
        Add(t.uses, 14, 14, Kind::Group, 128);
        Add(t.uses, 15, 18, Kind::Label, 44);
        Add(t.uses, 20, 34, Kind::Hint);
        tables.push_back(t);
    }
    { // palette editor
        Table t{820, 30, 1024, {}};
        Add(t.uses, 0, 0, Kind::Title);
        Add(t.uses, 1, 1, Kind::Group, 202);
        Add(t.uses, 2, 5, Kind::Label, 16);
        Add(t.uses, 6, 6, Kind::Group, 202);
        Add(t.uses, 7, 9, Kind::Label, 16);
        Add(t.uses, 10, 11, Kind::Button, 64);
        Add(t.uses, 12, 12, Kind::Check, 104);
        Add(t.uses, 15, 26, Kind::Hint);
        Add(t.uses, 27, 28, Kind::Title);
        tables.push_back(t);
    }
    { // poly-object dialog
        Table t{850, 20, 512, {}};
        Add(t.uses, 0, 0, Kind::Title);
        Add(t.uses, 1, 5, Kind::Spin, 180);
        Add(t.uses, 9, 14, Kind::Hint);
        Add(t.uses, 15, 17, Kind::Label, 116);
        Add(t.uses, 18, 19, Kind::Check, 82);
        tables.push_back(t);
    }
    { // preferences
        Table t{870, 60, 2048, {}};
        Add(t.uses, 0, 0, Kind::Title);
        Add(t.uses, 1, 1, Kind::Group, 348);
        Add(t.uses, 2, 16, Kind::Check, 154);
        Add(t.uses, 17, 17, Kind::Group, 104);
        Add(t.uses, 18, 20, Kind::Check, 96);
        Add(t.uses, 21, 21, Kind::Group, 104);
        Add(t.uses, 22, 24, Kind::Check, 96);
        Add(t.uses, 25, 26, Kind::Label, 104);
        Add(t.uses, 30, 52, Kind::Hint);
        tables.push_back(t);
    }
    { // text editor, find and replace
        Table t{930, 60, 2048, {}};
        Add(t.uses, 1, 7, Kind::Button, 64);
        Add(t.uses, 8, 8, Kind::Button, 132);
        Add(t.uses, 9, 10, Kind::Button, 64);
        Add(t.uses, 15, 27, Kind::Hint);
        Add(t.uses, 28, 29, Kind::Title);
        Add(t.uses, 30, 32, Kind::Text);
        Add(t.uses, 34, 34, Kind::Title);
        Add(t.uses, 35, 35, Kind::Label, 368);
        Add(t.uses, 36, 36, Kind::Check, 120);
        Add(t.uses, 37, 38, Kind::Hint);
        Add(t.uses, 40, 40, Kind::Title);
        Add(t.uses, 41, 42, Kind::Label, 368);
        Add(t.uses, 43, 44, Kind::Check, 120);
        Add(t.uses, 45, 45, Kind::Check, 140);
        Add(t.uses, 46, 50, Kind::Hint);
        tables.push_back(t);
    }
    { // text style sheet dialog
        // This section has the highest StartIndex, so no later header ends its load and it is read
        // to the end of the file.
        Table t{990, 100, 2048, {}};
        Add(t.uses, 0, 0, Kind::Title);
        Add(t.uses, 1, 1, Kind::Group, 120);
        Add(t.uses, 3, 3, Kind::Group, 120);
        Add(t.uses, 4, 4, Kind::Label, 112);
        Add(t.uses, 5, 6, Kind::Group, 120);
        Add(t.uses, 7, 10, Kind::Check, 112);
        Add(t.uses, 11, 11, Kind::Group, 120);
        Add(t.uses, 12, 14, Kind::Check, 112);
        Add(t.uses, 15, 15, Kind::Group, 120);
        Add(t.uses, 16, 20, Kind::Check, 112);
        Add(t.uses, 21, 21, Kind::Group, 120);
        Add(t.uses, 22, 24, Kind::Label, 48);
        Add(t.uses, 25, 25, Kind::Group, 120);
        Add(t.uses, 26, 26, Kind::Label, 48);
        Add(t.uses, 27, 27, Kind::Group, 120);
        Add(t.uses, 28, 30, Kind::Label, 48);
        Add(t.uses, 31, 31, Kind::Group, 120);
        Add(t.uses, 32, 37, Kind::Button, 64);
        Add(t.uses, 40, 73, Kind::Hint);
        Add(t.uses, 75, 80, Kind::Text);
        Add(t.uses, 81, 82, Kind::Title);
        Add(t.uses, 84, 92, Kind::Spin, 112);
        tables.push_back(t);
    }
    return tables;
}

// The file is read again for each table, so no load depends on an earlier one. With allSections
// set LoadTable ignores the section number, hence the 0. A missing file yields a table of empty
// texts and no stop reason, and then the checks for empty entries are what fail.
UiTable Load(const Table& table) {
    return table.section < 0
               ? LoadTable(DataFile("TSLYA.TXT"), table.bufferSize, table.count, 0, true)
               : LoadTable(DataFile("TSLYB.TXT"), table.bufferSize, table.count, table.section,
                           false);
}

// Names an entry for a failure message; callers pass -1 when the whole table is meant.
std::string Where(const Table& table, int entry) {
    return (table.section < 0 ? std::string("TSLYA.TXT entry ")
                              : "TSLYB.TXT section " + std::to_string(table.section) + " entry ") +
           std::to_string(entry);
}

std::vector<Table> AllTables() {
    std::vector<Table> tables = SectionTables();
    tables.insert(tables.begin(), MainTexts());
    return tables;
}

TEST(UiTexts, EveryTableLoadsWholeWithEveryEntryItUses) {
    for (const Table& table : AllTables()) {
        const UiTable loaded = Load(table);
        // Both checks are needed: stop tells that reading broke off, even when only unlisted
        // entries are lost, and the loop finds an entry that the file lacks although it was read
        // to its end. EXPECT keeps going, so one run names all the gaps.
        EXPECT_EQ(loaded.stop, "") << Where(table, -1);
        for (const Use& use : table.uses)
            EXPECT_NE(loaded.entries[static_cast<std::size_t>(use.entry)], "")
                << Where(table, use.entry) << " is empty";
    }
}

// The program's own loader reads both files entry for entry as the audit does, so nothing the
// audit expects is dropped on the way in.
TEST(UiTexts, TheProgramsLoaderReadsEveryTableWhole) {
    // The loader gets its folder in DOS form: a source folder of /src/app becomes C:\src\app\data.
    std::string folder = "C:" + std::string(TESSALYNE_SOURCE_DIR) + "/data";
    for (char& c : folder)
        if (c == '/') c = '\\';
    for (const Table& table : AllTables()) {
        const UiTable expected = Load(table);
        const bool main = table.section < 0;
        // The buffer and the pointer array have just the sizes in the table, the same limits that
        // the audit's load is given. Every pointer is read as a string below, so the loader has to
        // set one for entries without a text too.
        std::vector<char> buffer(static_cast<std::size_t>(table.bufferSize));
        std::vector<char*> texts(static_cast<std::size_t>(table.count));
        // The casts keep the values: the largest buffer, 18000, is below 65536, and the largest
        // count and section, 360 and 990, are far below 32768.
        const std::uint16_t used =
            LoadUiTexts(folder.c_str(), main ? "TSLYA.TXT" : "TSLYB.TXT", buffer.data(),
                        static_cast<std::uint16_t>(table.bufferSize), texts.data(),
                        static_cast<std::int16_t>(table.count),
                        static_cast<std::int16_t>(main ? 0 : table.section), main ? 1 : 0);
        // Equal byte counts show that both loaders took in the same amount of text, also where a
        // repeated entry was overwritten and no longer shows in the texts.
        EXPECT_EQ(used, expected.used) << Where(table, -1);
        for (std::size_t i = 0; i < texts.size(); ++i)
            EXPECT_EQ(std::string(texts[i]), expected.entries[i])
                << Where(table, static_cast<int>(i));
        // Checked on the loader's own result as well, since a text missing from both loads would
        // pass the comparison.
        for (const Use& use : table.uses)
            EXPECT_STRNE(texts[static_cast<std::size_t>(use.entry)], "")
                << Where(table, use.entry) << " is empty";
    }
}

TEST(UiTexts, NoLineIsPassedOverByTheLoader) {
    for (const char* name : {"TSLYA.TXT", "TSLYB.TXT"}) {
        // Lines are judged by their form alone, so an entry with a number too high for its section
        // passes here and is caught where the tables are loaded.
        EXPECT_EQ(ui_text_audit::IgnoredLines(DataFile(name)), std::vector<std::string>{}) << name;
    }
}

TEST(UiTexts, TheMainFileOpensWithASectionHeader) {
    // Without a header every entry is ignored, and the program starts with blank captions.
    std::istringstream in(DataFile("TSLYA.TXT"));
    std::string line;
    // getline takes off the LF only, so a blank line arrives as a lone CR. Blank lines and those
    // starting with ';' are skipped, and the loop ends on the first other line.
    while (std::getline(in, line) && (line.empty() || line[0] == ';' || line[0] == '\r')) {
    }
    EXPECT_EQ(line.rfind("StartIndex=", 0), 0u) << line;
}

TEST(UiTexts, SectionFileHasTheTwentyFiveSectionsInOrderEachNumberedFromZero) {
    // The lines are parsed here without LoadTable, so the whole file is seen in one pass, where a
    // load of one section stops at the next header. highestEntry is keyed by StartIndex and holds
    // the highest D number found under each.
    std::vector<int> headers;
    std::map<int, int> highestEntry;
    std::istringstream in(DataFile("TSLYB.TXT"));
    std::string line;
    while (std::getline(in, line)) {
        // "StartIndex=" has 11 characters, so the number starts at position 11; stoi stops at the
        // CR behind it and throws when there is no number, which fails the test.
        if (line.rfind("StartIndex=", 0) == 0)
            headers.push_back(std::stoi(line.substr(11)));
        else if (line.size() > 4 && line[0] == 'D' && !headers.empty())
            highestEntry[headers.back()] =
                std::max(highestEntry[headers.back()], std::stoi(line.substr(1, 3)));
    }
    // The order matters: LoadTable stops at the first header above the one it wants, so a section
    // placed after a higher one would load nothing.
    const std::vector<int> expected = {0,   60,  80,  120, 130, 140, 160, 190, 220,
                                       240, 290, 340, 460, 540, 560, 630, 650, 680,
                                       760, 780, 820, 850, 870, 930, 990};
    EXPECT_EQ(headers, expected);
    // A section without entries counts as 0, since the map creates its element at the lookup.
    // Numbers up to count - 1 are allowed: section 60 with 20 entries may go up to D019.
    for (const Table& table : SectionTables())
        EXPECT_LT(highestEntry[table.section], table.count) << "section " << table.section;
}

TEST(UiTexts, LinesArePlainAsciiWithCrLfAndNoTrailingBlanks) {
    for (const char* name : {"TSLYA.TXT", "TSLYB.TXT"}) {
        const std::string text = DataFile(name);
        // size() - 2 below would wrap around on an empty text, so this must stop the test first.
        ASSERT_FALSE(text.empty()) << name;
        EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << name << " ends without a line end";
        int number = 0;
        std::size_t start = 0;
        while (start < text.size()) {
            ++number;
            const std::size_t end = text.find('\n', start);
            ASSERT_NE(end, std::string::npos);
            const std::string line = text.substr(start, end - start);
            const std::string where = std::string(name) + " line " + std::to_string(number);
            ASSERT_TRUE(!line.empty() && line.back() == '\r') << where << " has no CR LF";
            const std::string body = line.substr(0, line.size() - 1);
            // 250 characters with CR and LF make 252, within the 255 of one loader piece. So a
            // line is not split, and the line numbers of the audit are those of the file.
            EXPECT_LE(body.size(), 250u) << where;
            EXPECT_TRUE(body.empty() || (body.back() != ' ' && body.back() != '\t')) << where;
            // Only 0x20 to 0x7E pass, so a tab in the file fails; a text gets one through the
            // escape \t.
            for (unsigned char c : body) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << where;
            start = end + 1;
        }
    }
}

TEST(UiTexts, OnlyTheReplaceQuestionIsAFormat) {
    for (const Table& table : AllTables()) {
        const UiTable loaded = Load(table);
        for (std::size_t i = 0; i < loaded.entries.size(); ++i) {
            const std::string& text = loaded.entries[i];
            if (table.section == 0 && i == 48) {
                // The first percent sign has to be the one of the first %s, and no other may
                // follow, which allows a single argument at most. Without any percent sign npos +
                // 1 wraps to 0 and the second search simply covers the whole text.
                EXPECT_EQ(text.find('%'), text.find("%s"));
                EXPECT_EQ(text.find('%', text.find("%s") + 1), std::string::npos);
            } else {
                EXPECT_EQ(text.find('%'), std::string::npos) << Where(table, static_cast<int>(i));
            }
            // A backslash that is no escape would show as it stands.
            for (std::size_t at = text.find('\\'); at != std::string::npos;
                 at = text.find('\\', at + 1))
                ADD_FAILURE() << Where(table, static_cast<int>(i)) << " has a stray backslash";
        }
    }
}

// The defaults are the plain UI font at 12 pixels. For the 8-point tool titles the caller passes
// 11: 8 points at 96 dpi are 8 * 96 / 72 = 10.67 pixels.
int Width(const std::string& text, bool bold = false, int pixels = 12) {
    return text_width::TextWidth(text, pixels, bold);
}

TEST(UiTexts, EveryTextFitsItsControl) {
    // TextWidth gives -1 when it cannot measure, and -1 is below each limit in the switch, so
    // without this stop a missing font would let the pixel checks pass.
    ASSERT_GT(Width("Tessalyne"), 0) << "no Arial or metric twin found";
    for (const Table& table : AllTables()) {
        const UiTable loaded = Load(table);
        for (const Use& use : table.uses) {
            const std::string& text = loaded.entries[static_cast<std::size_t>(use.entry)];
            const std::string where = Where(table, use.entry) + " \"" + text + "\"";
            switch (use.kind) {
            case Kind::Text:
                // No limit applies to the single text; some of these go into composed texts, whose
                // lengths are added up in InformationBoxSummaryStaysWellInsideItsBuffer.
                break;
            case Kind::Hint:
                EXPECT_LE(text.size(), 199u) << where;
                break;
            case Kind::Title:
                EXPECT_LE(text.size(), 63u) << where;
                break;
            case Kind::Label:
                EXPECT_LE(Width(text), use.width - 4) << where;
                break;
            case Kind::Button:
                EXPECT_LE(Width(text), use.width - 8) << where;
                break;
            case Kind::Check:
                EXPECT_LE(Width(text, true), use.width - 20) << where;
                break;
            case Kind::Group:
                // 61 characters and the two blanks make 63, the same limit as for titles. The
                // blanks are measured too, so a group of 140 pixels has 124 for text and blanks
                // together.
                EXPECT_LE(text.size(), 61u) << where;
                EXPECT_LE(Width(" " + text + " "), use.width - 16) << where;
                break;
            case Kind::Tab:
                EXPECT_LE(text.size(), 31u) << where;
                EXPECT_LE(Width(text), use.width - 8) << where;
                break;
            case Kind::Item:
                EXPECT_LE(Width(text), use.width - 24) << where;
                break;
            case Kind::Spin:
                EXPECT_LE(Width(text), use.width - 16) << where;
                break;
            case Kind::Chars:
                EXPECT_LE(text.size(), static_cast<std::size_t>(use.width)) << where;
                break;
            case Kind::ToolTitle:
                // Two-column windows leave 58 - 8 = 50 pixels and three-column ones 84 - 8 = 76,
                // at the smaller height of 11 pixels.
                EXPECT_LE(Width(text, false, 11), use.width - 8) << where;
                break;
            case Kind::Unit:
                EXPECT_LE(Width(text), 20) << where;
                break;
            }
        }
    }
}

TEST(UiTexts, InformationBoxSummaryStaysWellInsideItsBuffer) {
    // The settings summary is composed in a 1024-byte buffer without a length check: eleven
    // lines of a label and its longest value.
    const UiTable main = Load(MainTexts());
    // Where one of several texts can appear, the longest is the worst case. Lengths are taken
    // after the escapes are converted, which leaves them as they were in the file.
    auto longest = [&](std::initializer_list<int> entries) {
        std::size_t size = 0;
        for (int entry : entries) size = std::max(size, main.entries[entry].size());
        return size;
    };
    const std::size_t onOff = longest({40, 41});
    // The sum takes eleven labels, entries 42, 46, 47, 50, 51, 52 and 56 to 60, each with its
    // longest value; entries 40 and 41 serve six of them. The 10 at the end matches the ten joins
    // between eleven lines.
    const std::size_t summary =
        main.entries[42].size() + longest({43, 44, 45}) + main.entries[46].size() + onOff +
        main.entries[47].size() + longest({48, 49}) + main.entries[50].size() + onOff +
        main.entries[51].size() + longest({4, 5, 6, 7, 8}) + main.entries[52].size() +
        longest({53, 54, 55}) + main.entries[56].size() + onOff + main.entries[57].size() + onOff +
        main.entries[58].size() + onOff + main.entries[59].size() + onOff +
        main.entries[60].size() + longest({61, 62}) + 10;
    // 512 is half of the buffer, so texts that grow fail here long before they could reach 1024
    // bytes. A new line in the summary has to be added to the sum by hand.
    EXPECT_LT(summary, 512u);
    // One object: entries 20, 9 (or a 63-character name), a smart name, 21, 22, the longest kind
    // word and the measurement block with four numbers and units.
    const std::size_t object = main.entries[20].size() + 63 + 3 + 63 + 2 + main.entries[21].size() +
                               8 + 1 + main.entries[22].size() +
                               longest({23, 24, 25, 26, 27, 28, 29, 30, 31}) + 4 * (24 + 12 + 6);
    // The fixed parts come to 63 + 3 + 63 + 2 + 8 + 1 + 4 * 42 = 308, so the texts from the file
    // may add up to 691 characters at most.
    EXPECT_LT(object, 1000u);
}

TEST(UiTexts, FileTypeExtensionsAreBareAndUpperCase) {
    const UiTable types = LoadTable(DataFile("TSLYB.TXT"), 512, 40, 80, false);
    EXPECT_EQ(types.entries[0], "*");
    const std::vector<std::string> expected = {"QEK", "WMF", "AI",  "EPS", "BMP",
                                               "QOF", "QCS", "QTS", "QLS", "CSV",
                                               "TXT", "QMS", "QMZ", "QDP", "QEZ"};
    // Entry 0 is the wildcard, so extension k stands at expected[k - 1]. The comparison is exact:
    // a dot, a blank or a small letter fails, and so does a change of order.
    for (std::size_t k = 1; k <= 15; ++k) EXPECT_EQ(types.entries[k], expected[k - 1]) << k;
}

TEST(UiTexts, SampleTextOfTheStyleDialogUsesItsDefaultTags) {
    const UiTable styles = LoadTable(DataFile("TSLYB.TXT"), 2048, 100, 990, false);
    const std::set<std::string> tags = {"bodytext", "heading", "subheading"};
    for (int entry = 75; entry <= 79; ++entry) {
        std::string line = styles.entries[static_cast<std::size_t>(entry)];
        if (line.empty() || line[0] != '@') continue;
        // The tag lies between the first two '@': in "@Heading@Title" the second is at position 8,
        // so substr takes 7 characters, "Heading". With no second '@' the rest of the line is
        // taken.
        std::string tag = line.substr(1, line.find('@', 1) - 1);
        for (char& c : tag) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_TRUE(tags.count(tag)) << "entry " << entry << " names the tag " << tag;
    }
}

// The audit's loader follows the program's rules; a fixture shows it catches what the program
// would drop without a word.
TEST(UiTextAudit, CatchesATruncatedSectionAndIgnoredLines) {
    const std::string text = ReadFile(std::string(TESSALYNE_FIXTURES_DIR) + "/ui_texts/broken.txt");
    ASSERT_FALSE(text.empty());
    const UiTable table = LoadTable(text, 512, 10, 60, false);
    EXPECT_EQ(table.stop, "line 6: entry 12 is outside the table");
    EXPECT_EQ(table.entries[1], "From");
    EXPECT_EQ(table.entries[5], ""); // after the stop
    EXPECT_EQ(ui_text_audit::IgnoredLines(text),
              (std::vector<std::string>{"line 7: d001=lower case", "line 8: D01=two digits",
                                        "line 9: D002="}));
}

TEST(UiTextAudit, FollowsTheLoadersSectionAndEscapeRules) {
    const std::string text = "D001=before any header\r\n"
                             "startindex=100\r\n"
                             "D005=a\\nb\\tc   \r\n"
                             "D005=later wins\r\n"
                             "StartIndex=120\r\n"
                             "D000=next section\r\n";
    const UiTable all = LoadTable(text, 100, 200, 0, true);
    EXPECT_EQ(all.entries[1], "");
    EXPECT_EQ(all.entries[105], "later wins");
    EXPECT_EQ(all.entries[120], "next section");
    // 1 to start with, 7 + 1 for the raw text with escapes, 10 + 1 for the one that replaces it
    // and 12 + 1 for the next section make 33. The replaced text still counts; the trailing blanks
    // and the entry before the header do not.
    EXPECT_EQ(all.used, 1 + 8 + 11 + 13);
    // For one section the entries are numbered from 0, so a count of 10 is enough, and D000 of
    // section 120 must not land in entry 0.
    const UiTable one = LoadTable(text, 100, 10, 100, false);
    EXPECT_EQ(one.entries[0], "");
    EXPECT_EQ(one.stop, ""); // reading ends quietly at the next section
    // The doubled backslashes put the two-character escapes into the text; \n gives CR LF, and \t
    // gives a blank and a tab.
    EXPECT_EQ(LoadTable("StartIndex=0\r\nD000=a\\nb\\tc\r\n", 100, 1, 0, false).entries[0],
              "a\r\nb \tc");
    EXPECT_EQ(LoadTable("StartIndex=0\r\nD000=abcdef\r\n", 8, 1, 0, false).stop,
              "line 2: the buffer is full");
}

} // namespace
