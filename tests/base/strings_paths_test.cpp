/*
 * Checks the bounded string copies, blank trimming, path joining and splitting, and two folder
 * lookups. The string and path cases work on local buffers alone, while the last two tests first
 * set process state, the working folder or an environment variable, and then ask for the folder.
 * SplitPath and GetCurrentFolder are expected to give folders without a closing backslash, so a
 * root is just the drive and its colon.
 */
#include "base/paths.h"
#include "base/strings.h"
#include "platform/kernel/dos_namespace.h"
#include "support/temp_folder.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

TEST(Strings, BoundedCopies) {
    char out[16];
    CopyString(out, "abcdef", 3);
    EXPECT_STREQ(out, "abc");
    CopyString(out, "ab", 10);
    EXPECT_STREQ(out, "ab");
    // The tail copy counts from the end, so 2 characters of "abcdef" are "ef"; a count above the
    // length copies the whole text.
    CopyStringTail(out, "abcdef", 2);
    EXPECT_STREQ(out, "ef");
    CopyStringTail(out, "ab", 5);
    EXPECT_STREQ(out, "ab");
    CopyString(out, nullptr, 5);
    EXPECT_STREQ(out, "");
}

TEST(Strings, TrimmingTakesSpacesOnly) {
    char a[] = "  \tx y  ";
    TrimLeadingBlanks(a);
    EXPECT_STREQ(a, "\tx y  ");
    TrimTrailingBlanks(a);
    EXPECT_STREQ(a, "\tx y");
    char b[] = "   ";
    TrimTrailingBlanks(b);
    EXPECT_STREQ(b, "");
    char c[] = "abc \t  ";
    TrimTrailingBlanks(c);
    EXPECT_STREQ(c, "abc \t");
    char d[] = "";
    TrimTrailingBlanks(d);
    TrimLeadingBlanks(d);
    EXPECT_STREQ(d, "");
}

// folderAfter exists because JoinPath strips trailing backslashes from the caller's folder in
// place. A folder made only of backslashes is left as it was, although the joined path is then
// empty.
struct JoinCase {
    const char* folder;
    const char* name;
    int result;
    const char* out;
    const char* folderAfter;
};

TEST(Paths, JoinPath) {
    JoinCase cases[] = {
        {"D:\\", "X.QEK", 0, "D:\\X.QEK", "D:"},
        {"D:\\DATA\\\\", "X.QEK", 0, "D:\\DATA\\X.QEK", "D:\\DATA"},
        {"", "\\X.QEK", 0, "X.QEK", ""},
        {"A", "", 0, "A", "A"},
        {"\\DATA", "X", 0, "\\DATA\\X", "\\DATA"},
        {"\\DATA", "", 0, "DATA", "\\DATA"},
        {"\\\\", "\\\\\\", 0, "", "\\\\"},
        {"C:\\A", "B\\", 0, "C:\\A\\B", "C:\\A"},
    };
    for (const JoinCase& c : cases) {
        // The inputs are copied because JoinPath writes to its folder argument. out starts with
        // text in it so that an empty result proves it was written.
        char folder[300], name[300], out[260] = "garbage";
        std::strcpy(folder, c.folder);
        std::strcpy(name, c.name);
        EXPECT_EQ(JoinPath(folder, name, out), c.result) << c.folder << " + " << c.name;
        EXPECT_STREQ(out, c.out) << c.folder << " + " << c.name;
        EXPECT_STREQ(folder, c.folderAfter) << c.folder;
    }
}

TEST(Paths, JoinPathLengthLimit) {
    // A folder of 200, one backslash and a name of 54 make 255 characters, the longest path
    // accepted. A name of 55 makes 256, which gives -1 and an empty out.
    std::string folder(200, 'f');
    for (int nameLength : {54, 55}) {
        std::string f = folder, n(static_cast<std::size_t>(nameLength), 'n');
        char out[260] = "x";
        int result = JoinPath(f.data(), n.data(), out);
        if (nameLength == 54) {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(std::strlen(out), 255u);
        } else {
            EXPECT_EQ(result, -1);
            EXPECT_STREQ(out, "");
        }
    }
}

TEST(Paths, SplitPath) {
    struct Case {
        const char* path;
        int result;
        const char* folder;
        const char* name;
    } cases[] = {
        {"D:\\DATA\\X.QEK", 0, "D:\\DATA", "X.QEK"},
        {"D:X.QEK", 0, "D:", "X.QEK"},
        {"D:\\", 0, "D:", ""},
        {"X.QEK", 0, "", "X.QEK"},
        {"AB", 0, "", "AB"},
        {"A", -1, "", ""},
        {"\\", -1, "", ""},
        {"", -1, "", ""},
        {"D:\\DATA\\SUB\\\\", 0, "D:\\DATA", "SUB"},
    };
    for (const Case& c : cases) {
        // The junk shows that a split returning -1 still empties both outputs.
        char path[260], folder[260] = "junk", name[260] = "junk";
        std::strcpy(path, c.path);
        EXPECT_EQ(SplitPath(folder, name, path), c.result) << c.path;
        EXPECT_STREQ(folder, c.folder) << c.path;
        EXPECT_STREQ(name, c.name) << c.path;
    }
    char folder[260], name[260];
    EXPECT_EQ(SplitPath(folder, name, nullptr), -1);
}

TEST(Paths, CurrentFolderAtARootIsTheDriveAlone) {
    testing_support::TempFolder tree;
    ASSERT_EQ(chdir(tree.linux().c_str()), 0);
    platform::ResetDosNamespace();
    char buffer[260];
    GetCurrentFolder(buffer);
    EXPECT_EQ(std::string(buffer), tree.dos());
    ASSERT_TRUE(SetCurrentDirectoryA("C:\\"));
    GetCurrentFolder(buffer);
    EXPECT_STREQ(buffer, "C:");
}

TEST(Paths, ModuleFolderAndName) {
    testing_support::TempFolder tree;
    // The expected module folder is built from this variable, so it has to be set before the call.
    setenv("XDG_DATA_HOME", tree.linux().c_str(), 1);
    char folder[260], name[260];
    GetModuleFolderAndName(nullptr, folder, name);
    EXPECT_STREQ(name, "tests_base");
    EXPECT_EQ(std::string(folder), tree.dos("tessalyne"));
}

} // namespace
