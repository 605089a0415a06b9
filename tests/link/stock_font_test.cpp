// A program that makes no text call of its own, linked against the platform alone: the stock
// fonts still exist (no static initialiser of an unreferenced unit may be needed for them).
#include "platform/win32.h"

#include <gtest/gtest.h>

TEST(StockFonts, ExistInAProgramThatMakesNoTextCall) {
    for (int index : {SYSTEM_FONT, DEFAULT_GUI_FONT, ANSI_VAR_FONT, ANSI_FIXED_FONT, OEM_FIXED_FONT,
                      SYSTEM_FIXED_FONT, DEVICE_DEFAULT_FONT}) {
        SCOPED_TRACE(index);
        HGDIOBJ font = GetStockObject(index);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(GetObjectType(font), DWORD(OBJ_FONT));
        EXPECT_EQ(GetStockObject(index), font) << "one object for the run";
    }
    // The system font is what every new DC starts with: a 16-pixel cell.
    LOGFONTA lf{};
    ASSERT_EQ(GetObjectA(GetStockObject(SYSTEM_FONT), sizeof lf, &lf), int(sizeof lf));
    EXPECT_EQ(lf.lfHeight, 16);
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), GetStockObject(SYSTEM_FONT));
    DeleteDC(dc);
}
