// The program-wide picture cache: keys ignoring case, most recent use first, eviction of the
// last slot, and bitmaps a playing movie still holds surviving eviction.
#include "movies/cel_bitmap_cache.h"

#include "platform/testing/headless_session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// GetObjectA returns 0 for a handle that no longer names an object, so this tells a bitmap that
// was deleted from one that merely left the cache.
bool Alive(HBITMAP bitmap) {
    BITMAP info{};
    return GetObjectA(bitmap, sizeof info, &info) != 0;
}

class CelBitmapCache : public ::testing::Test {
protected:
    void SetUp() override { platform::testing::UseHeadless(); }
    // The cache outlives the fixture, so it is emptied here; otherwise pictures of one test would
    // fill slots in the next.
    void TearDown() override { FreeCelBitmapCache(); }
    // Fills the 50 slots with p0 ... p49, 8 x 8 each.
    void Fill() {
        // An empty cache fills from slot 0 upward, so bitmaps[i], the picture p<i> and slot i
        // agree until the first hit or eviction.
        for (int i = 0; i < kCelCacheSlots; ++i) {
            bitmaps.push_back(CreateBitmap(8, 8, 1, 32, nullptr));
            AddCachedBitmap(&state, bitmaps.back(), Name(i).c_str(), 8, 8);
        }
    }
    static std::string Name(int i) { return "p" + std::to_string(i); }
    MovieState state{};
    std::vector<HBITMAP> bitmaps;
};

TEST_F(CelBitmapCache, KeysAreTheNameIgnoringCaseAndTheExactSize) {
    HBITMAP bitmap = CreateBitmap(8, 6, 1, 32, nullptr);
    AddCachedBitmap(&state, bitmap, "Cel.QEK", 8, 6);
    EXPECT_EQ(FindCachedBitmap("cel.qek", 8, 6), bitmap);
    EXPECT_EQ(FindCachedBitmap("CEL.QEK", 8, 6), bitmap);
    // Same area with the sides swapped: width and height are compared separately.
    EXPECT_EQ(FindCachedBitmap("cel.qek", 6, 8), nullptr);
    EXPECT_EQ(FindCachedBitmap("cel.qe", 8, 6), nullptr);
    EXPECT_EQ(FindCachedBitmap("", 8, 6), nullptr);
    EXPECT_EQ(FindCachedBitmap(nullptr, 8, 6), nullptr);
    EXPECT_TRUE(IsCachedBitmap(bitmap));
    // Entries that could never be found are not taken.
    HBITMAP other = CreateBitmap(8, 6, 1, 32, nullptr);
    AddCachedBitmap(&state, other, "", 8, 6);
    AddCachedBitmap(&state, other, "x", 0, 6);
    AddCachedBitmap(&state, nullptr, "x", 8, 6);
    EXPECT_FALSE(IsCachedBitmap(other));
    // A refused bitmap stays with the caller, so the test deletes it itself.
    DeleteObject(other);
    // A name beyond the key's 255 characters is kept by its first 255.
    const std::string longName(300, 'a');
    HBITMAP named = CreateBitmap(8, 6, 1, 32, nullptr);
    AddCachedBitmap(&state, named, longName.c_str(), 8, 6);
    EXPECT_EQ(FindCachedBitmap(longName.substr(0, 255).c_str(), 8, 6), named);
    FreeCelBitmapCache();
    EXPECT_FALSE(IsCachedBitmap(bitmap));
    // Freeing the cache deletes the bitmaps it holds, not just their entries.
    EXPECT_FALSE(Alive(bitmap));
}

TEST_F(CelBitmapCache, TheFiftyFirstPictureEvictsTheLastSlot) {
    Fill();
    HBITMAP extra = CreateBitmap(8, 8, 1, 32, nullptr);
    AddCachedBitmap(&state, extra, "extra", 8, 8);
    EXPECT_EQ(FindCachedBitmap("p49", 8, 8), nullptr) << "the 50th one added sat in slot 49";
    EXPECT_FALSE(Alive(bitmaps[49]));
    EXPECT_EQ(FindCachedBitmap("p0", 8, 8), bitmaps[0]);
    EXPECT_EQ(FindCachedBitmap("extra", 8, 8), extra);
}

TEST_F(CelBitmapCache, AHitMovesToTheFrontSoTheNextEvictionTakesAnother) {
    Fill();
    EXPECT_EQ(FindCachedBitmap("P49", 8, 8), bitmaps[49]); // now slot 0; p48 is in slot 49
    // The new picture takes slot 49, which the hit above has handed to p48.
    AddCachedBitmap(&state, CreateBitmap(8, 8, 1, 32, nullptr), "extra", 8, 8);
    EXPECT_EQ(FindCachedBitmap("p49", 8, 8), bitmaps[49]);
    EXPECT_EQ(FindCachedBitmap("p48", 8, 8), nullptr);
    EXPECT_FALSE(Alive(bitmaps[48]));
}

TEST_F(CelBitmapCache, AnEvictedPictureTheMovieStillShowsIsNotDeleted) {
    Fill();
    // The handle sits in one cell of the state passed to AddCachedBitmap, and that is enough to
    // spare it when its slot is reused.
    state.celBitmaps[3][7] = bitmaps[49];
    AddCachedBitmap(&state, CreateBitmap(8, 8, 1, 32, nullptr), "extra", 8, 8);
    EXPECT_FALSE(IsCachedBitmap(bitmaps[49]));
    EXPECT_TRUE(Alive(bitmaps[49]));
    // Once evicted, the bitmap is unknown to the cache and TearDown will not free it, so the test
    // must.
    DeleteObject(bitmaps[49]);
}

} // namespace
