// The object name dialog over a stand-in selection: it opens only for one selected object,
// shows its name and writes the edited name back on OK only.
#include "dialog_test_support.h"

#include "editor/object_name_dialog.h"
#include "editor/selection_seam.h"

#include <cstring>

using namespace dialogtest;

namespace {

// Puts lambdas in place of the selection callbacks, so the dialog can be run with no drawing
// behind it. The lambdas answer from one static fake object and append written names to its list.
// A test changes the fake if it needs to, runs the dialog, then compares the return code and that
// list.
struct FakeObject {
    int count = 1;
    int kind = 8;
    std::string name = "Box";
    std::vector<std::string> written;
};
// The lambdas in SetUp capture nothing, so they reach the fake through this static, which outlives
// a single test.
FakeObject& Object() {
    static FakeObject object;
    return object;
}

class ObjectNameDialogTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // Clears what the test before left in the fake; a kind of 0 from the refusal test would
        // otherwise make the dialog refuse in the next one.
        Object() = FakeObject{};
        SelectionSeam* seam = GetSelectionSeam();
        seam->querySelection = [](int key) {
            return key == 2 ? Object().count : key == 3 ? Object().kind : 0;
        };
        seam->getSelectionProperty = [](int key, void* block, int size) {
            if (key != 5) return 0;
            // snprintf cuts the name to size - 1 characters and ends it with a null, so the length
            // returned below is that of the stored text: 3 for "Box".
            std::snprintf(static_cast<char*>(block), static_cast<size_t>(size), "%s",
                          Object().name.c_str());
            return static_cast<int>(std::strlen(static_cast<char*>(block)));
        };
        seam->setSelectionProperty = [](int key, const void* block, int size, std::uint32_t) {
            EXPECT_EQ(key, 5);
            EXPECT_EQ(size, kObjectNameBlockSize);
            Object().written.push_back(static_cast<const char*>(block));
            return 0;
        };
    }
    void TearDown() override {
        *GetSelectionSeam() = SelectionSeam{};
        DialogTest::TearDown();
    }
};

TEST_F(ObjectNameDialogTest, ShowsTheNameAndWritesTheTypedOneOnOk) {
    const int result = RunSteps([&] { return RunObjectNameDialog(owner->hwnd); },
                                {[&](HWND d) {
                                     EXPECT_EQ(WindowText(d), "Object");
                                     EXPECT_EQ(ClientSize(d).cx, 320);
                                     EXPECT_EQ(ClientSize(d).cy, 124);
                                     ExpectRect(d, 1001, 17, 44, 286, 22);
                                     ExpectRect(d, 10003, 120, 84, 24, 24);
                                     ExpectRect(d, 10001, 160, 84, 64, 24);
                                     ExpectRect(d, 10002, 240, 84, 64, 24);
                                     EXPECT_EQ(WindowText(GetDlgItem(d, 1001)), "Box");
                                     Screenshot(d, "object_name_dialog");
                                     TypeInto(GetDlgItem(d, 1001), "Front door");
                                 },
                                 [&](HWND) { pt::PressKey(VK_RETURN); }});
    EXPECT_EQ(result, 0);
    // One element means one write: the name is not also stored while it is being typed.
    EXPECT_EQ(Object().written, std::vector<std::string>{"Front door"});
}

TEST_F(ObjectNameDialogTest, ALongNameIsCutToTheBlock) {
    RunSteps([&] { return RunObjectNameDialog(owner->hwnd); },
             {[&](HWND d) { TypeInto(GetDlgItem(d, 1001), std::string(80, 'n')); },
              [&](HWND d) { ClickControl(d, 10001); }});
    ASSERT_EQ(Object().written.size(), 1u);
    // The last byte of the block holds the terminating null, so one character fewer than its size
    // remains of the 80 typed.
    EXPECT_EQ(Object().written[0], std::string(kObjectNameBlockSize - 1, 'n'));
}

TEST_F(ObjectNameDialogTest, CancelWritesNothing) {
    EXPECT_EQ(RunSteps([&] { return RunObjectNameDialog(owner->hwnd); },
                       {[&](HWND d) { TypeInto(GetDlgItem(d, 1001), "Other"); },
                        [&](HWND d) { ClickControl(d, 10002); }}),
              -1);
    EXPECT_TRUE(Object().written.empty());
}

TEST_F(ObjectNameDialogTest, RefusedUnlessExactlyOneObjectIsSelected) {
    // The two conditions are broken one at a time: two objects of a valid kind, then one object of
    // kind 0. The calls need no steps because the dialog is refused before it opens.
    Object().count = 2;
    EXPECT_EQ(RunObjectNameDialog(owner->hwnd), -1);
    Object().count = 1;
    Object().kind = 0;
    EXPECT_EQ(RunObjectNameDialog(owner->hwnd), -1);
    EXPECT_TRUE(Object().written.empty());
}

} // namespace
