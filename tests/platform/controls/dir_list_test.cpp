// Directory lists: drives of the DOS namespace, folders in brackets and files by pattern, filled
// into list and combo boxes; DlgDirListA changes to the pattern's folder and shows it.
#include "controls_test_support.h"

#include "platform/kernel/dos_namespace.h"
#include "support/temp_folder.h"

#include <cstdlib>
#include <cstring>

using namespace ctltest;

namespace {

// The directory-list calls run against a small temporary tree mapped as drive E, so the expected
// names are known. SetUp writes the files, maps the drive and then makes a list box, a combo box
// and an edit with the ids 10, 11 and 12, which the tests pass to the calls. Items reads the
// filled control back for comparison.
class DirList : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        tree.write("Data/readme.txt", "x");
        tree.write("Data/notes.TXT", "x");
        tree.write("Data/picture.bmp", "x");
        tree.write("Data/Sub/inner.txt", "x");
        // The entry has the form letter=folder. The namespace is reset after the variable changes,
        // here and in TearDown, so that it does not keep the former mapping.
        ASSERT_EQ(setenv("TESSALYNE_DRIVES", ("E=" + tree.linux("Data")).c_str(), 1), 0);
        platform::ResetDosNamespace();
        list = Make("LISTBOX", 0x50210100 | LBS_SORT, {10, 10, 200, 200}, 10);
        combo = Make("COMBOBOX", 0x50210400 | CBS_DROPDOWNLIST, {210, 10, 400, 200}, 11);
        path = Make("EDIT", WS_CHILD | WS_VISIBLE, {10, 210, 400, 230}, 12);
    }
    void TearDown() override {
        unsetenv("TESSALYNE_DRIVES");
        platform::ResetDosNamespace();
        ControlsTest::TearDown();
    }
    static std::vector<std::string> Items(HWND h, UINT count, UINT get) {
        std::vector<std::string> out;
        // The caller passes the messages, so one loop serves list and combo boxes. An error count
        // of -1 gives an empty result.
        for (int i = 0; i < SendMessageA(h, count, 0, 0); ++i) {
            char text[MAX_PATH];
            SendMessageA(h, get, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            out.push_back(text);
        }
        return out;
    }

    testing_support::TempFolder tree;
    HWND list = nullptr;
    HWND combo = nullptr;
    HWND path = nullptr;
};

TEST_F(DirList, DrivesOnlyInAComboBox) {
    char spec[MAX_PATH] = "";
    // DDL_EXCLUSIVE leaves out ordinary files, and the 0 means that no control shows the path.
    EXPECT_TRUE(DlgDirListComboBoxA(top, spec, 11, 0, DDL_DRIVES | DDL_EXCLUSIVE));
    EXPECT_EQ(Items(combo, CB_GETCOUNT, CB_GETLBTEXT),
              (std::vector<std::string>{"[-c-]", "[-e-]"}));
    // The file browser finds the current drive's entry with the letter put into "[- -]".
    EXPECT_EQ(SendMessageA(combo, CB_FINDSTRING, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>("[-E-]")),
              1);
}

TEST_F(DirList, FilesFoldersAndDrivesInASortedListBox) {
    std::string spec = tree.dos("Data") + "\\*.txt";
    // The call writes to its path argument, so it gets a writable copy with its own NUL.
    // Afterwards just the pattern is left in it.
    std::vector<char> buffer(spec.begin(), spec.end());
    buffer.push_back(0);
    EXPECT_TRUE(DlgDirListA(top, buffer.data(), 10, 12, DDL_DIRECTORY | DDL_DRIVES));
    EXPECT_STREQ(buffer.data(), "*.txt");
    // Folders are listed when they match the pattern too, as files are.
    EXPECT_EQ(Items(list, LB_GETCOUNT, LB_GETTEXT),
              (std::vector<std::string>{"[-c-]", "[-e-]", "notes.TXT", "readme.txt"}));
    char current[MAX_PATH];
    GetCurrentDirectoryA(sizeof current, current);
    EXPECT_EQ(std::string(current), tree.dos("Data"));
    std::string shown = TextOf(path);
    std::string lower = tree.dos("Data");
    // The edit shows the folder in lower case, while the current directory keeps its case. The
    // unsigned char cast matters because std::tolower is undefined for negative values.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(shown, lower);
}

TEST_F(DirList, AFolderNameListsEverythingInIt) {
    std::string spec = tree.dos("Data");
    std::vector<char> buffer(spec.begin(), spec.end());
    buffer.push_back(0);
    // Without wildcards the whole path is taken as the folder and the pattern becomes "*.*". The
    // three files in it stay out because of DDL_EXCLUSIVE.
    EXPECT_TRUE(DlgDirListA(top, buffer.data(), 10, 0, DDL_DIRECTORY | DDL_EXCLUSIVE));
    EXPECT_EQ(Items(list, LB_GETCOUNT, LB_GETTEXT), (std::vector<std::string>{"[..]", "[Sub]"}));
    EXPECT_STREQ(buffer.data(), "*.*");
}

TEST_F(DirList, AMissingFolderFails) {
    char spec[] = "C:\\no\\such\\folder\\*.*";
    // Asking for drives as well does not turn the missing folder into a success.
    EXPECT_FALSE(DlgDirListA(top, spec, 10, 0, DDL_DRIVES));
}

} // namespace
