/*
 * Exercises how a drawing context is initialised and how its graphics state is saved to and
 * restored from a stack of ten levels. Fonts are the delicate part: the current state and every
 * saved level that holds a font own one reference each. Counting hooks replace the real font
 * functions, so a lost or doubled release shows up in the numbers. The drawing attributes also
 * exist in a shared copy outside the context, which must follow each restore.
 */
#include "engine/drawing_context.h"

#include "engine/font_hooks.h"
#include "engine/palette.h"
#include "engine/qek_run_state.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace {

// Stands in for a loaded font: its description and a reference count.
struct FakeFont {
    FontSpec spec;
    int references;
    // Set in place of deleting the font, so a further release can be detected and the counts stay
    // readable.
    bool freed;
};

// The pointer is only a label for the engine here. This holds as long as the engine reaches a font
// through the hooks and never looks inside it.
FakeFont* Fake(LoadedFont* font) {
    return reinterpret_cast<FakeFont*>(font);
}
LoadedFont* Real(FakeFont* font) {
    return reinterpret_cast<LoadedFont*>(font);
}

// Font hooks that count references, so every holder's release can be checked.
std::map<FakeFont*, int> releases;

void Retain(LoadedFont* font) {
    ++Fake(font)->references;
}
// Gives up one reference and clears the holder's pointer. The assertion leaves the function before
// the release is counted.
void Release(LoadedFont** font) {
    FakeFont* fake = Fake(*font);
    ASSERT_FALSE(fake->freed) << "released after it was freed";
    ++releases[fake];
    if (--fake->references == 0) fake->freed = true;
    *font = nullptr;
}
// Hands out the font's own description, not a copy, so a restore can write into it.
FontSpec* DescriptionOf(LoadedFont* font) {
    return &Fake(font)->spec;
}

class DrawingContextTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The hooks are replaced before the context is initialised, so no real font function is
        // reached from it.
        saved_ = *GetFontHooks();
        *GetFontHooks() = FontHooks{Retain, Release, DescriptionOf, nullptr, nullptr};
        releases.clear();
        std::memset(&context_, 0, sizeof context_);
        std::memset(&run_, 0, sizeof run_);
        // The stack lives in the fixture, which lets tests look at a saved level directly. The
        // zeroed run state starts at depth 0.
        run_.stateStack = states_;
        ASSERT_EQ(InitDrawingContext(nullptr, nullptr, &context_, kOutputWorld), 0);
    }
    void TearDown() override { *GetFontHooks() = saved_; }

    // A font as the loader hands it over: one reference, its holder's.
    static FakeFont Font(const char* name) {
        FakeFont font{};
        std::snprintf(font.spec.faceName, sizeof font.spec.faceName, "%s", name);
        font.references = 1;
        return font;
    }

    FontHooks saved_;
    DrawingContext context_;
    QekRunState run_;
    GraphicsState states_[kQekSavedStates];
};

TEST_F(DrawingContextTest, DefaultAttributes) {
    const GxAttributes& a = context_.state.attributes;
    EXPECT_EQ(a.renderType, 0);
    EXPECT_EQ(a.penColor, GetPaletteColor(255));
    EXPECT_EQ(a.fillColor, GetPaletteColor(255));
    EXPECT_EQ(a.fill2Color, GetPaletteColor(0));
    EXPECT_EQ(a.bezier, 2);
    EXPECT_EQ(a.gradientSteps, 20);
    EXPECT_EQ(a.gradientAngle, 0);
    EXPECT_EQ(context_.state.dpi, 1000);
    // Initialising also passes the attributes on to the shared copy.
    EXPECT_EQ(GetGxAttributes()->bezier, 2);
}

TEST_F(DrawingContextTest, TenStatesFitAndTheEleventhOverflows) {
    for (int i = 0; i < kQekSavedStates; ++i) {
        // The rotation serves as a label, so the pops can prove that the levels come back last in,
        // first out.
        context_.state.rotation = static_cast<std::int16_t>(i);
        SaveGraphicsState(&context_, &run_);
        EXPECT_EQ(context_.status, 0) << i;
    }
    EXPECT_EQ(run_.stateDepth, 10);
    // A push on a full stack reports 31 and leaves the depth at 10, so the ten saved levels stay
    // usable.
    SaveGraphicsState(&context_, &run_);
    EXPECT_EQ(context_.status, 31);
    EXPECT_EQ(run_.stateDepth, 10);
    // Cleared by hand, so the 32 expected below must come from the pop on the empty stack.
    context_.status = 0;
    for (int i = kQekSavedStates - 1; i >= 0; --i) {
        RestoreGraphicsState(&context_, &run_);
        EXPECT_EQ(context_.state.rotation, i);
    }
    RestoreGraphicsState(&context_, &run_);
    EXPECT_EQ(context_.status, 32);
    EXPECT_EQ(run_.stateDepth, 0);
}

TEST_F(DrawingContextTest, PopRestoresAttributesAndKernelClip) {
    context_.state.attributes.lineWidth = 3;
    context_.state.attributes.clipLeft = 5;
    context_.state.attributes.clipRight = 50;
    context_.state.attributes.clipBottom = 40;
    SaveGraphicsState(&context_, &run_);
    context_.state.attributes.lineWidth = 9;
    // Puts width 9 into the shared copy as well. Restoring just the context would leave that copy
    // at 9.
    SetGxAttributes(&context_.state.attributes);
    RestoreGraphicsState(&context_, &run_);
    EXPECT_EQ(context_.state.attributes.lineWidth, 3);
    EXPECT_EQ(GetGxAttributes()->lineWidth, 3);
    EXPECT_EQ(GetGxAttributes()->clipLeft, 5);
    EXPECT_EQ(GetGxAttributes()->clipRight, 50);
}

TEST_F(DrawingContextTest, EveryFontIsReleasedOnceByItsLastHolder) {
    // FT A; SS; SS; FT T; RS; FT C; RS; then the run's last pop.
    FakeFont a = Font("A"), t = Font("T"), c = Font("C");
    SetCurrentFont(&context_, Real(&a));
    SaveGraphicsState(&context_, &run_);
    SaveGraphicsState(&context_, &run_);
    // One reference from the loader and one for each of the two saves.
    EXPECT_EQ(a.references, 3);
    SetCurrentFont(&context_, Real(&t));
    EXPECT_EQ(a.references, 2);
    // The pop releases T and takes over the reference of the saved level without adding one. A
    // therefore stays at 2, and setting C next brings it to 1.
    RestoreGraphicsState(&context_, &run_);
    EXPECT_TRUE(t.freed);
    EXPECT_EQ(context_.state.font, Real(&a));
    SetCurrentFont(&context_, Real(&c));
    EXPECT_FALSE(a.freed);
    EXPECT_EQ(a.references, 1);
    RestoreGraphicsState(&context_, &run_);
    EXPECT_TRUE(c.freed);
    EXPECT_EQ(context_.state.font, Real(&a));
    ReleaseCurrentFont(&context_);
    EXPECT_TRUE(a.freed);
    // Three references, three releases: when T replaced it, when C replaced it, and at the end.
    EXPECT_EQ(releases[&a], 3);
    EXPECT_EQ(releases[&t], 1);
    EXPECT_EQ(releases[&c], 1);
}

TEST_F(DrawingContextTest, FontDescriptionFollowsTheLevels) {
    FakeFont a = Font("A");
    SetCurrentFont(&context_, Real(&a));
    // Changed after the font was set, so the save must read the font itself and not an earlier
    // copy.
    a.spec.size = 12.0f;
    SaveGraphicsState(&context_, &run_); // takes the font's own description
    EXPECT_FLOAT_EQ(states_[0].fontSpec.size, 12.0f);
    a.spec.size = 40.0f;
    a.spec.style = 4;
    RestoreGraphicsState(&context_, &run_); // writes the saved one back into the font
    EXPECT_FLOAT_EQ(a.spec.size, 12.0f);
    EXPECT_EQ(a.spec.style, 0);
    ReleaseCurrentFont(&context_);
    EXPECT_TRUE(a.freed);
}

TEST_F(DrawingContextTest, SettingTheCurrentFontAgainKeepsOneReference) {
    FakeFont a = Font("A");
    SetCurrentFont(&context_, Real(&a));
    ++a.references; // a second load of the same cached face
    // Even for the same pointer the old reference has to be dropped: 2 becomes 1. Skipping the
    // call as a repeat would leave a reference that nobody releases.
    SetCurrentFont(&context_, Real(&a));
    EXPECT_EQ(a.references, 1);
    ReleaseCurrentFont(&context_);
    EXPECT_TRUE(a.freed);
}

TEST_F(DrawingContextTest, PlainWindowBecomesWindow) {
    ASSERT_EQ(InitDrawingContext(nullptr, nullptr, &context_, kOutputPlainWindow), 0);
    // The plain kind is accepted as a request, but the context then reports the ordinary window
    // kind.
    EXPECT_EQ(context_.outputKind, kOutputWindow);
    EXPECT_FLOAT_EQ(context_.state.scaleX, 1.0f);
    EXPECT_EQ(context_.state.flipY, 1);
}

TEST_F(DrawingContextTest, ColourFlagAloneGivesNoMapping) {
    ASSERT_EQ(InitDrawingContext(nullptr, nullptr, &context_, kOutputColor), 0);
    // The fixture had left 1000 here, so the zero shows that the old mapping is cleared.
    EXPECT_EQ(context_.state.dpi, 0);
}

TEST_F(DrawingContextTest, PrinterWithoutEscapesFails) {
    HDC memory = CreateCompatibleDC(nullptr);
    ASSERT_NE(memory, nullptr);
    // A memory device context has no printer behind it. After the failure the context must hold
    // neither the kind nor the handle, because the caller still owns the handle and deletes it
    // next.
    EXPECT_EQ(InitDrawingContext(nullptr, memory, &context_, 0x1010), -1);
    EXPECT_EQ(context_.status, -1);
    EXPECT_EQ(context_.outputKind, 0);
    EXPECT_EQ(context_.deviceContext, nullptr);
    DeleteDC(memory);
}

} // namespace
