// The font editor's heavy steps: a TrueType face converted to outlines (codes 33 to 127 of
// Liberation Sans through the fixed test font set), a converted glyph stored again with its
// checks and normal form, and a glyph drawn into the em-square pane.
#include "engine/loaded_font.h"
#include "fonteditor/em_square_view.h"
#include "fonteditor/glyph_editing.h"
#include "fonteditor/truetype_import.h"
#include "platform/gdi/font_library.h"
#include "platform/testing/headless_session.h"
#include "platform/win32.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <memory>

namespace {

// Measures a whole face import, the storing of one glyph and the drawing of one glyph, with
// ImportTrueTypeFont supplying the outlines for all three. Each benchmark calls UseFixtureFonts
// first, which selects the headless back end and then the font configuration, once per process.
// The store and draw cases copy the glyph's words out of the font before their loops.
void UseFixtureFonts() {
    static bool done = false;
    if (done) return;
    done = true;
    platform::testing::UseHeadless();
    const std::filesystem::path conf =
        std::filesystem::path(TESSALYNE_SOURCE_DIR) / "tests" / "fixtures" / "fonts" / "fonts.conf";
    if (std::filesystem::exists(conf)) platform::FontUseConfigFile(conf.c_str());
}

void BM_ImportTrueTypeFace(benchmark::State& st) {
    UseFixtureFonts();
    auto work = std::make_unique<GlyphBuffer>();
    for (auto _ : st) {
        LoadedFont* font = ImportTrueTypeFont(nullptr, *work, "Liberation Sans", 33, 127);
        if (!font) {
            st.SkipWithError("no face");
            return;
        }
        // Each round imports a new font, so it is released here; only the work buffer is reused.
        FreeLoadedFont(&font);
    }
    // Codes 33 to 127 inclusive are 95 characters.
    st.SetItemsProcessed(st.iterations() * 95);
}
BENCHMARK(BM_ImportTrueTypeFace)->Unit(benchmark::kMillisecond);

// Stores the converted '@' (many curves) again and again.
void BM_StoreGlyph(benchmark::State& st) {
    UseFixtureFonts();
    auto work = std::make_unique<GlyphBuffer>();
    LoadedFont* font = ImportTrueTypeFont(nullptr, *work, "Liberation Sans", '@', '@');
    if (!font || !font->glyph['@']) {
        st.SkipWithError("no face");
        FreeLoadedFont(&font);
        return;
    }
    const int length = font->glyphLength['@'];
    // The glyph length is in bytes and the outline is held in 16-bit words, hence the half.
    std::vector<std::int16_t> words(length / 2);
    std::memcpy(words.data(), font->glyph['@'], length);
    for (auto _ : st) {
        // StoreGlyphInFont gets a writable buffer and a pointer to the length, so both are reset
        // each round. Otherwise a later round could start from an already processed glyph. The
        // copy is included in the time.
        std::memcpy(work->words, words.data(), length);
        int n = length;
        benchmark::DoNotOptimize(StoreGlyphInFont(font, work->words, &n, '@'));
    }
    st.SetBytesProcessed(st.iterations() * length);
    FreeLoadedFont(&font);
}
BENCHMARK(BM_StoreGlyph);

void BM_DrawGlyphInPane(benchmark::State& st) {
    UseFixtureFonts();
    auto state = std::make_unique<FontEditorState>();
    state->font = ImportTrueTypeFont(nullptr, state->edit, "Liberation Sans", '@', '@');
    if (!state->font) {
        st.SkipWithError("no face");
        return;
    }
    state->view.character = '@';
    SetZoomParameters(state->view);
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "XBenchPane";
    // The result is not checked: the benchmark library may call this function several times, and
    // registering the same name again fails while the first class stays usable.
    RegisterClassA(&wc);
    HWND pane = CreateWindowA("XBenchPane", "", WS_POPUP | WS_VISIBLE, 0, 0, 384, 384, nullptr,
                              nullptr, nullptr, nullptr);
    const int length = state->font->glyphLength['@'];
    std::vector<std::int16_t> words(length / 2);
    std::memcpy(words.data(), state->font->glyph['@'], length);
    for (auto _ : st) DrawGlyph(*state, pane, words.data(), length, false);
    DestroyWindow(pane);
    FreeLoadedFont(&state->font);
}
BENCHMARK(BM_DrawGlyphInPane)->Unit(benchmark::kMicrosecond);

} // namespace
