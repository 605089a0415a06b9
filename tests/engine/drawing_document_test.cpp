/*
 * Runs the shared drawing document through loading, saving, undo, clearing and file search. A
 * drawing is a linked list of text lines, and most checks compare the list, or the file written
 * from it, with the expected text. The document outlives each test, so the fixture empties it
 * before and after. Files go to a temporary folder, and a replaced editor hook records which edit
 * operations the document asks for.
 */
#include "engine/drawing_document.h"

#include "engine/app_settings.h"
#include "engine/editor_hooks.h"
#include "engine_test_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

namespace {

using enginetest::ReadFile;
using enginetest::TempFolder;
using enginetest::WriteFile;

// Copies the lines from head to tail, so lists can be compared as a whole and the result does not
// depend on later changes to them.
std::vector<std::string> Texts(LineList list) {
    std::vector<std::string> texts;
    for (TextLine* line = list; line; line = line->next) texts.emplace_back(GetLineText(line));
    return texts;
}

// Kept outside the fixture because the hook is a lambda without captures and cannot reach members.
std::vector<int> operations;

class DrawingDocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = *GetEditorHooks();
        GetEditorHooks()->runEditOperation = [](int op) {
            operations.push_back(op);
            return 0;
        };
        operations.clear();
        document_ = GetDrawingDocument();
        // The clearing comes after the record is emptied. Tests that compare the full record thus
        // rely on ClearDrawing asking for no edit operation.
        ClearDrawing(document_, 1);
    }
    void TearDown() override {
        ClearDrawing(document_, 1);
        *GetEditorHooks() = saved_;
    }

    TempFolder folder_;
    DrawingContext* document_ = nullptr;
    EditorHooks saved_;
};

TEST_F(DrawingDocumentTest, LoadsAndSavesDrawingFiles) {
    // Mixes the cases the loader must accept: both line endings, trailing spaces, which are cut, a
    // trailing tab, which stays, an empty line, which is kept, and a last line without an ending.
    WriteFile(folder_.File("A.QEK"), ";EOH\r\nSS   \r\nRE 0,0,10,10\nRS\t\n\n;last");
    ASSERT_EQ(LoadDrawingFile(&document_->drawing, folder_.Dos().c_str(), "A.QEK"), 0);
    EXPECT_EQ(Texts(document_->drawing),
              (std::vector<std::string>{";EOH", "SS", "RE 0,0,10,10", "RS\t", "", ";last"}));
    // Appends behind what is there.
    ASSERT_EQ(LoadDrawingFile(&document_->drawing, folder_.Dos().c_str(), "A.QEK"), 0);
    EXPECT_EQ(CountLines(document_->drawing), 12);

    // Trailing spaces put in after loading, so that the cut must happen during the save.
    ReplaceLineText(&document_->drawing, document_->drawing, ";EOH   ", 0);
    ASSERT_EQ(SaveDrawingFile(document_, folder_.Dos().c_str(), "B.QEK"), 0);
    // Each line is written with a carriage return and line feed, including the last, which had no
    // ending in the source file.
    const std::string one = ";EOH\r\nSS\r\nRE 0,0,10,10\r\nRS\t\r\n\r\n;last\r\n";
    EXPECT_EQ(ReadFile(folder_.File("B.QEK")), one + one);
    EXPECT_EQ(Texts(document_->drawing)[0], ";EOH"); // trimmed in memory too
    EXPECT_EQ(CountLines(document_->drawing), 12);
    // The record spans the whole test, so the two loads ask for nothing and the save accounts for
    // both operations.
    EXPECT_EQ(operations, (std::vector<int>{kEditDeselect, kEditSelectionGone}));
}

TEST_F(DrawingDocumentTest, MissingFileIsReported) {
    EXPECT_EQ(LoadDrawingFile(&document_->drawing, folder_.Dos().c_str(), "NONE.QEK"), -1);
    EXPECT_EQ(document_->drawing, nullptr);
    EXPECT_EQ(LoadDrawingFile(&document_->drawing, nullptr, "NONE.QEK"), -1);
}

TEST_F(DrawingDocumentTest, FailedSaveLeavesTheOldFileIntact) {
    const std::string old = ";EOH\r\nSS\r\nRS\r\n";
    WriteFile(folder_.File("KEEP.QEK"), old);
    // Each line takes 26 bytes with its ending, 52,000 in all, well above the limit set below.
    for (int i = 0; i < 2000; ++i)
        InsertLine(&document_->drawing, GetLastLine(document_->drawing), "RE 1000,1000,2000,2000,0",
                   0, 1);
    // The disk fills up after 8 KB: every later write fails.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous;
    getrlimit(RLIMIT_FSIZE, &previous);
    rlimit small = previous;
    // Lowering just the soft limit lets the test raise it again without special rights.
    small.rlim_cur = 8192;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const int result = SaveDrawingFile(document_, folder_.Dos().c_str(), "KEEP.QEK");
    // Restored before any check, because the limit applies to the whole process and could also cut
    // off the test's own output.
    setrlimit(RLIMIT_FSIZE, &previous);
    EXPECT_NE(result, 0);
    // The old content survives only if the target is not emptied before the new text is complete.
    EXPECT_EQ(ReadFile(folder_.File("KEEP.QEK")), old);
    EXPECT_EQ(CountLines(document_->drawing), 2000);
    // Nothing is left behind but the old file.
    EXPECT_EQ(std::system(("test $(ls -A '" + folder_.Path() + "' | wc -l) -eq 1").c_str()), 0);
}

TEST_F(DrawingDocumentTest, SaveIntoAMissingFolderFails) {
    InsertLine(&document_->drawing, nullptr, ";EOH", 0, 1);
    std::string missing = folder_.Dos() + "\\NO";
    EXPECT_EQ(SaveDrawingFile(document_, missing.c_str(), "X.QEK"), -1);
}

TEST_F(DrawingDocumentTest, UndoSwapsAndSwapsBack) {
    InsertLine(&document_->drawing, nullptr, "A", 0, 1);
    ASSERT_EQ(TakeUndoSnapshot(document_), 0);
    // The first line is passed as the place to insert behind. The snapshot must be a copy, or B
    // would appear in it too.
    InsertLine(&document_->drawing, document_->drawing, "B", 0, 1);
    ASSERT_EQ(SwapUndo(document_), 0);
    EXPECT_EQ(Texts(document_->drawing), std::vector<std::string>{"A"});
    // The swap keeps the newer drawing as the undo list, which is why a second swap works as a
    // redo.
    EXPECT_EQ(Texts(document_->undo), (std::vector<std::string>{"A", "B"}));
    ASSERT_EQ(SwapUndo(document_), 0);
    EXPECT_EQ(Texts(document_->drawing), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(operations, (std::vector<int>{kEditSelectionGone, kEditSelectionGone}));
}

TEST_F(DrawingDocumentTest, SnapshotOfAnEmptyDrawingIsEmpty) {
    // An older snapshot must be dropped even when the drawing is empty; otherwise undo would bring
    // back unrelated lines.
    InsertLine(&document_->undo, nullptr, "old", 0, 1);
    ASSERT_EQ(TakeUndoSnapshot(document_), 0);
    EXPECT_EQ(document_->undo, nullptr);
    InsertLine(&document_->drawing, nullptr, "new", 0, 1);
    // An empty undo list is a valid state to go back to, so the swap succeeds and removes the new
    // line.
    ASSERT_EQ(SwapUndo(document_), 0);
    EXPECT_EQ(document_->drawing, nullptr);
}

TEST_F(DrawingDocumentTest, ClearKeepsClipboardAndSelectionUnlessAll) {
    InsertLine(&document_->drawing, nullptr, "D", 0, 1);
    InsertLine(&document_->undo, nullptr, "U", 0, 1);
    InsertLine(&document_->clipboard, nullptr, "C", 0, 1);
    InsertLine(&document_->selection, nullptr, "S", 0, 1);
    InsertLine(&document_->smartObjects, nullptr, "O", 0, 1);
    // Any value other than zero would do; clearing must reset it.
    document_->status = 7;
    ClearDrawing(document_, 0);
    EXPECT_EQ(document_->drawing, nullptr);
    EXPECT_EQ(document_->undo, nullptr);
    EXPECT_EQ(document_->smartObjects, nullptr);
    EXPECT_NE(document_->clipboard, nullptr);
    EXPECT_NE(document_->selection, nullptr);
    EXPECT_EQ(document_->status, 0);
    EXPECT_EQ(document_->outputKind, kOutputWindow);
    ClearDrawing(document_, 1);
    EXPECT_EQ(document_->clipboard, nullptr);
    EXPECT_EQ(document_->selection, nullptr);
}

TEST_F(DrawingDocumentTest, LocateFileSearchOrder) {
    const std::string base = folder_.Dos();
    mkdir(folder_.File("DRAWINGS").c_str(), 0755);
    mkdir(folder_.File("here").c_str(), 0755);
    WriteFile(folder_.File("DRAWINGS/ONE.QEK"), "x");
    WriteFile(folder_.File("TWO.QEK"), "x");
    WriteFile(folder_.File("here/TWO.QEK"), "x");
    // The path is both input and output: LocateFile may overwrite it with the place found, so it
    // is filled again before each search.
    char path[260], folder[260], name[260];
    // A folder that does not exist: found by name in DRAWINGS.
    std::snprintf(path, sizeof path, "C:\\no\\such\\ONE.QEK");
    // The missing folder is dropped and just the file name is looked up.
    ASSERT_EQ(LocateFile(path, folder, name, base.c_str(), "DRAWINGS"), 0);
    EXPECT_EQ(std::string(path), base + "\\DRAWINGS\\ONE.QEK");
    EXPECT_EQ(std::string(folder), base + "\\DRAWINGS");
    EXPECT_STREQ(name, "ONE.QEK");
    // A bare name: the current folder first, then DRAWINGS, then the base.
    char cwd[260];
    ASSERT_GT(GetCurrentDirectoryA(sizeof cwd, cwd), 0u);
    ASSERT_TRUE(SetCurrentDirectoryA((base + "\\here").c_str()));
    std::snprintf(path, sizeof path, "TWO.QEK");
    // The file exists in the current folder and in the base, so the order decides. A hit in the
    // current folder leaves the bare name unchanged.
    ASSERT_EQ(LocateFile(path, folder, name, base.c_str(), "DRAWINGS"), 0);
    EXPECT_STREQ(path, "TWO.QEK");
    // Away from that folder, and with no such file in DRAWINGS, the search reaches the base.
    ASSERT_TRUE(SetCurrentDirectoryA("C:\\"));
    std::snprintf(path, sizeof path, "TWO.QEK");
    ASSERT_EQ(LocateFile(path, folder, name, base.c_str(), "DRAWINGS"), 0);
    EXPECT_EQ(std::string(path), base + "\\TWO.QEK");
    // The current folder belongs to the whole process and would affect later tests.
    ASSERT_TRUE(SetCurrentDirectoryA(cwd));
    // Not found and bad arguments.
    std::snprintf(path, sizeof path, "NONE.QEK");
    // Not found is 2, bad arguments are 1. Folder and name still hold the last hit, so the empty
    // strings show that they are cleared.
    EXPECT_EQ(LocateFile(path, folder, name, base.c_str(), "DRAWINGS"), 2);
    EXPECT_STREQ(folder, "");
    EXPECT_STREQ(name, "");
    EXPECT_EQ(LocateFile(path, folder, name, "", "DRAWINGS"), 1);
    EXPECT_EQ(LocateFile(path, nullptr, name, base.c_str(), "DRAWINGS"), 1);
    path[0] = '\0';
    EXPECT_EQ(LocateFile(path, folder, name, base.c_str(), "DRAWINGS"), 1);
}

TEST(DrawingDocument, SelectionRecordAndPoints) {
    EXPECT_NE(GetSelectionPoints(), nullptr);
    // The points and the record are views of the same memory, so linking must keep exactly this
    // address, both in the getter and in the document.
    auto* record = reinterpret_cast<SelectionRecord*>(GetSelectionPoints());
    LinkSelectionRecord(record);
    EXPECT_EQ(GetSelectionRecord(), record);
    EXPECT_EQ(GetDrawingDocument()->selectionRecord, record);
    // Unlinked again because this test runs without the fixture and the document is shared.
    LinkSelectionRecord(nullptr);
}

} // namespace
