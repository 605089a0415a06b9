// Shared set-up of the font editor tests: the headless back end, fresh settings, an editor state
// holding a small editable QOF font, and a 384 x 384 pane window to draw into.
#pragma once

#include "engine/app_settings.h"
#include "engine/loaded_font.h"
#include "engine/qof_test_fonts.h"
#include "fonteditor/font_editor_state.h"
#include "platform/testing/headless_session.h"
#include "platform/testing/loop_driver.h"
#include "platform/win32.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace fonteditor_test {

using enginetest::GlyphWords;

// The words of a glyph of the font.
inline std::vector<std::int16_t> GlyphOf(const LoadedFont* font, int c) {
    // glyphLength counts bytes, so a length of 14 gives 7 words. A character without a glyph gives
    // an empty vector, and the null check keeps memcpy off its pointer.
    std::vector<std::int16_t> words(font->glyphLength[c] / 2);
    if (font->glyph[c] && !words.empty())
        std::memcpy(words.data(), font->glyph[c], font->glyphLength[c]);
    return words;
}

// Clears the whole buffer first, so words of a longer glyph from an earlier case cannot linger
// behind the new ones. The glyph must fit into b.words; the length is set in bytes.
inline void PutWords(GlyphBuffer& b, const GlyphWords& glyph) {
    std::memset(b.words, 0, sizeof b.words);
    if (!glyph.Words().empty())
        std::memcpy(b.words, glyph.Words().data(), glyph.Words().size() * 2);
    b.length = static_cast<int>(glyph.Words().size() * 2);
}

inline std::vector<std::int16_t> BufferWords(const GlyphBuffer& b) {
    return std::vector<std::int16_t>(b.words, b.words + b.length / 2);
}

class FontEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::testing::UseHeadless();
        platform::testing::ResetLoopDriver();
        // The settings are one object shared by the whole process, so TearDown writes this copy
        // back for the next test.
        saved_ = std::make_unique<AppSettings>(*GetSettings());
        state_ = std::make_unique<FontEditorState>();
        state_->font = enginetest::MakeEmptyQofFont("Test", 2048, 400);
        ASSERT_NE(state_->font, nullptr);
        // StoreGlyph answers kStoreNoFont for a font without this flag.
        state_->font->flags |= LoadedFontSeparateGlyphs;
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "XFontEditorTestPane";
        // The result is not checked, because a later test in the same process finds the class
        // already registered. The assertion on the window catches a real failure.
        RegisterClassA(&wc);
        // A popup has neither caption nor border, so the client area that Pixel reads is the full
        // 384 x 384.
        pane_ = CreateWindowA("XFontEditorTestPane", "", WS_POPUP | WS_VISIBLE, 0, 0, 384, 384,
                              nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(pane_, nullptr);
    }
    void TearDown() override {
        DestroyWindow(pane_);
        FreeLoadedFont(&state_->font);
        *GetSettings() = *saved_;
    }
    FontEditorState& State() { return *state_; }
    LoadedFont* Font() { return state_->font; }
    COLORREF Pixel(int x, int y) {
        HDC dc = GetDC(pane_);
        const COLORREF c = GetPixel(dc, x, y);
        ReleaseDC(pane_, dc);
        return c;
    }

    std::unique_ptr<AppSettings> saved_;
    std::unique_ptr<FontEditorState> state_;
    HWND pane_ = nullptr;
};

} // namespace fonteditor_test
