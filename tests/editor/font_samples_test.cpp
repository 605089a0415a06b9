// The printed font catalogue: on the PDF printer, a header with the program, the filters, size,
// style and width, then one line per listed font with its kind tag, its face and the sample.
#include "../platform/print/pdf_tools.h"
#include "dialog_test_support.h"

#include "editor/font_list.h"
#include "editor/font_samples.h"
#include "editor/print_job.h"
#include "engine/font_description.h"
#include "platform/gdi/printer_catalog.h"
#include "platform/user/print_dialog.h"
#include "support/temp_folder.h"

#include <algorithm>
#include <cstring>

using namespace dialogtest;

namespace {

class FontSamplesTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        platform::UseFakePrinters(true);
        platform::SetFakePrinters({});
        platform::ClearFakePrintJobs();
        platform::SetPdfFileFolder(folder_.dos());
        platform::SetPrintDialogScript([](platform::PrintDialogState& state) {
            for (size_t i = 0; i < state.printers.size(); ++i)
                if (state.printers[i].IsPdfFile()) state.SelectPrinter(static_cast<int>(i));
            return true;
        });
        GetFontKindFilter() = FontKindFilter{{1, 1, 1}};
        std::strcpy(GetSettings()->title, "Tessalyne");
    }
    void TearDown() override {
        platform::SetPrintDialogScript({});
        DialogTest::TearDown();
    }
    testing_support::TempFolder folder_;
};

TEST_F(FontSamplesTest, EveryListedFontGetsItsLineUnderTheHeader) {
    FontListEntry list[3] = {};
    std::strcpy(list[0].face, "Liberation Mono");
    list[0].kind = 2;
    std::strcpy(list[1].face, "Liberation Serif");
    list[1].kind = 2;
    std::strcpy(list[2].face, "Hidden By Filter");
    list[2].kind = 3;
    GetFontKindFilter().show[2] = 0;
    FontSpec spec{};
    spec.size = 12;
    spec.style = FontStyleFilled | FontStyleBold;
    spec.penColor = spec.fillColor = MakeCmyk(0, 0, 0, 100);
    const char* texts[80];
    for (const char*& t : texts) t = "";
    texts[56] = "Font samples";
    texts[57] = "Program:";
    texts[58] = "Fonts:";
    texts[59] = "QOF";
    texts[60] = "TrueType";
    texts[61] = "Printer";
    texts[62] = "Size:";
    texts[63] = "Style:";
    texts[64] = "Filled";
    texts[66] = "Bold";
    texts[69] = "Width:";
    texts[72] = "Normal";
    const FontSampleSheet sheet{list, 3, &spec, "Sample 123", texts};
    PrintFontSamples(owner->hwnd, sheet);
    ASSERT_TRUE(printtest::Exists(folder_.linux("print.pdf")));
    EXPECT_EQ(printtest::PdfInfo(folder_.linux("print.pdf"), "Pages"), "1");
    // The text is drawn as outlines: the page's black ink shows the layout at 72 dpi. The
    // header and the font names start half an inch in; the samples 2.5 inches further right.
    const printtest::PageImage page(folder_.linux("print.pdf"), 1);
    ASSERT_GT(page.Width(), 0);
    auto inkBox = [&](int x0, int x1) {
        printtest::PageImage::Box b;
        for (int y = 0; y < page.Height(); ++y)
            for (int x = x0; x < x1; ++x) {
                const printtest::Rgb c = page.At(x, y);
                if (c.r > 128 || c.g > 128 || c.b > 128) continue;
                if (b.left < 0) b = {x, y, x + 1, y + 1};
                b.left = std::min(b.left, x);
                b.top = std::min(b.top, y);
                b.right = std::max(b.right, x + 1);
                b.bottom = std::max(b.bottom, y + 1);
            }
        return b;
    };
    const auto all = inkBox(0, page.Width());
    EXPECT_NEAR(all.left, 36, 3);
    EXPECT_GT(all.top, 36); // the first header baseline is one header step below the top
    const auto samples = inkBox(36 + 180 - 2, page.Width());
    ASSERT_GE(samples.left, 0);
    EXPECT_NEAR(samples.left, 36 + 180, 3);
    // Two sample lines of 12 points a line step (15 pixels) apart: the hidden third font takes
    // no line.
    EXPECT_GT(samples.bottom - samples.top, 15);
    EXPECT_LT(samples.bottom - samples.top, 2 * 15 + 6);
    // Every sample line lies below the seven header lines.
    EXPECT_GT(samples.top, all.top + 6 * 12 - 4);
    EXPECT_EQ(IsPrintAborted(), 0);
}

} // namespace
