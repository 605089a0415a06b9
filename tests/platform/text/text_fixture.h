// Tests of fonts and text run on a fixed font set (tests/fixtures/fonts), not the machine's.
#pragma once

#include "platform/gdi/font_library.h"

#include <gtest/gtest.h>

#include <string>

namespace text_test {

inline std::string FixtureFontConfig() {
    return TESSALYNE_FIXTURES_DIR "/fonts/fonts.conf";
}

class FontTest : public ::testing::Test {
protected:
    void SetUp() override { platform::FontUseConfigFile(FixtureFontConfig().c_str()); }
};

} // namespace text_test
