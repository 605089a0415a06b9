// The movies layer's file formats reach the editor's file commands through their hook table.
#include "editor/file_format_hooks.h"
#include "movies/movie_file_hooks.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

TEST(MovieFileHooks, TheCompressedDrawingWriterIsInstalledAndWritesTheFile) {
    *GetFileFormatHooks() = FileFormatHooks{};
    // The table was blanked on the line before, so the entries found below can only come from this
    // call and not from an earlier test in the same process.
    InstallMovieFileHooks();
    FileFormatHooks* hooks = GetFileFormatHooks();
    ASSERT_NE(hooks->writeQezFile, nullptr);
    ASSERT_NE(hooks->playWaveFile, nullptr);
    testing_support::TempFolder folder;
    LineList lines = nullptr;
    InsertLine(&lines, nullptr, ";EOH", 0, 1);
    InsertLine(&lines, nullptr, "RE 0,0,100,100", 0, 1);
    EXPECT_EQ(hooks->writeQezFile(lines, folder.dos().c_str(), "plan.qez"), 0);
    // The writer leaves the list with its caller, which still has to free it.
    FreeLineList(&lines);
    EXPECT_EQ(folder.read("plan.qez").substr(0, 2), "QD");
}
