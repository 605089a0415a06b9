// Every resource the program loads by id exists with the size its user expects.
#include "resources/program_resources.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class ProgramResourceIds : public testing::Test {
protected:
    void SetUp() override { tessalyne::RegisterProgramResources(); }
};

// The buttons of the main tool bar and of the four floating tool windows, by command id.
const std::vector<unsigned> kMainBar = {3,  4,  5,  9,  20, 21,  22,  25,  26,  28,  29, 40,
                                        42, 43, 46, 60, 61, 131, 132, 133, 134, 137, 139};
const std::vector<unsigned> kDrawingWindow = {90, 91, 92, 94, 95, 96, 97, 98, 99, 100, 101, 102};
const std::vector<unsigned> kModifyWindow = {62, 68, 69, 70, 71, 72, 73, 74, 75,
                                             76, 77, 78, 79, 80, 81, 82, 83, 84};
const std::vector<unsigned> kSetupWindow = {113, 114, 115, 117, 118, 119, 120, 121,
                                            122, 123, 124, 125, 126, 127, 128};
const std::vector<unsigned> kSpecialWindow = {30, 31, 32, 33};

void ExpectBitmap(unsigned id, int width, int height) {
    const platform::BitmapResource* bitmap = platform::FindBitmapResource(id);
    ASSERT_NE(bitmap, nullptr) << "bitmap " << id;
    EXPECT_EQ(bitmap->width, width) << "bitmap " << id;
    EXPECT_EQ(bitmap->height, height) << "bitmap " << id;
    EXPECT_EQ(bitmap->pixels.size(), static_cast<std::size_t>(width * height));
}

TEST_F(ProgramResourceIds, EveryBarButtonHasA24By24Face) {
    std::size_t count = 0;
    for (const auto* bar :
         {&kMainBar, &kDrawingWindow, &kModifyWindow, &kSetupWindow, &kSpecialWindow}) {
        for (unsigned id : *bar) ExpectBitmap(id, 24, 24);
        count += bar->size();
    }
    EXPECT_EQ(count, 72u);
}

TEST_F(ProgramResourceIds, StandardButtonsAndMoviePlayerHaveTheirFaces) {
    ExpectBitmap(11101, 64, 24); // OK
    ExpectBitmap(11102, 64, 24); // Cancel
    ExpectBitmap(11103, 24, 24); // floating hints on and off
    for (unsigned id = 4002; id <= 4007; ++id) ExpectBitmap(id, 24, 20);
}

TEST_F(ProgramResourceIds, NoOtherBitmapIsCompiledIn) {
    // The editor makes no splash window, and no command without a button has a face.
    EXPECT_EQ(platform::GetResourceModule()->bitmaps.size(), 72u + 3u + 6u);
    for (unsigned id : {1u, 24u, 93u, 116u, 130u, 136u, 138u}) {
        EXPECT_EQ(platform::FindBitmapResource(id), nullptr) << id;
    }
}

TEST_F(ProgramResourceIds, EveryCursorOfTheLoadListExists) {
    // The cursor table's own resources, in its load order.
    std::vector<unsigned> ids;
    for (unsigned id = 90; id <= 102; ++id) ids.push_back(id);
    ids.insert(ids.end(), {40, 26, 400, 401, 402, 403, 404});
    ASSERT_EQ(ids.size(), 20u);
    for (unsigned id : ids) {
        const platform::CursorResource* cursor = platform::FindCursorResource(id);
        ASSERT_NE(cursor, nullptr) << "cursor " << id;
        EXPECT_EQ(cursor->width, 32);
        EXPECT_EQ(cursor->height, 32);
        EXPECT_EQ(cursor->andMask.size(), 128u);
        EXPECT_EQ(cursor->xorMask.size(), 128u);
    }
    EXPECT_EQ(platform::GetResourceModule()->cursors.size(), 20u);
}

TEST_F(ProgramResourceIds, CrossHairCursorsMarkTheirCentre) {
    // The drawing tools and the point-mode cursors take the pointer's position as the point
    // drawn or picked: their hotspot is the cross centre. The select arrow points with its tip.
    std::vector<unsigned> crossHairs = {403, 404};
    for (unsigned id = 90; id <= 102; ++id) crossHairs.push_back(id);
    for (unsigned id : crossHairs) {
        const platform::CursorResource* cursor = platform::FindCursorResource(id);
        ASSERT_NE(cursor, nullptr);
        EXPECT_EQ(cursor->hotspotX, 15) << "cursor " << id;
        EXPECT_EQ(cursor->hotspotY, 15) << "cursor " << id;
    }
    EXPECT_EQ(platform::FindCursorResource(26)->hotspotX, 0);
    EXPECT_EQ(platform::FindCursorResource(26)->hotspotY, 0);
}

TEST_F(ProgramResourceIds, MenusAcceleratorsAndIconExist) {
    EXPECT_NE(platform::FindMenuResource(1), nullptr);
    EXPECT_NE(platform::FindMenuResource(4), nullptr);
    EXPECT_NE(platform::FindAcceleratorTableResource(1), nullptr);
    const platform::IconResource* icon = platform::FindIconResource(1);
    ASSERT_NE(icon, nullptr);
    EXPECT_NE(platform::FindIconImage(*icon, 32, 32), nullptr);
}

} // namespace
