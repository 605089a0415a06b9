// The chart blocks of a selected chart object read and written through the selection's property
// entries, with the chart parsers the charts layer installs.
#include "editor/selection_test_support.h"

#include "charts/chart_data.h"
#include "charts/chart_hooks.h"
#include "charts/chart_style.h"
#include "editor/object_properties.h"

#include <cstring>

using namespace selection_test;

namespace {

// Reads and writes the style and data blocks of a selected chart through the property hooks, and
// checks the drawing's text afterwards. Set-up installs the hooks, loads a small drawing, locates
// its object and re-enters the selection, in that order, because the tests reach the blocks
// through the current selection. Each test reads a block into a structure, changes it, writes it
// back and reads it again into a fresh one.
class ChartProperties : public SelectionTest {
protected:
    void SetUp() override {
        SelectionTest::SetUp();
        InstallObjectProperties();
        InstallChartHooks();
        SetDrawing({";EOH", "SS", "TR 1000,2000", "SC 1,1", "FR 2000,1000,5", "CS", "#E", "CB",
                    "Title=Sales", ",A,B", "North,3,4", "#E", "RS"});
        int zero = 0;
        EXPECT_EQ(LocateObject(Doc(), Record(), &zero, &zero, 0x22, LineAt(1)), 0);
        Record()->mode = SelectionFrame;
        ReenterSelectionEntry(Doc(), Record());
    }
    // Copies the text, so the result stays valid when a later write replaces lines of the drawing.
    static std::vector<std::string> Lines() {
        std::vector<std::string> out;
        for (TextLine* l = Doc()->drawing; l; l = l->next) out.emplace_back(GetLineText(l));
        return out;
    }
};

TEST_F(ChartProperties, DataBlockReadAndWrittenBack) {
    ChartData data{};
    EXPECT_EQ(GetSelectionPropertyHook(PropertyChartData, &data, sizeof data), 0);
    EXPECT_STREQ(data.title, "Sales");
    EXPECT_STREQ(data.seriesName[1], "B");
    ASSERT_NE(data.rows, nullptr);
    std::strcpy(data.title, "Costs");
    EXPECT_EQ(SetSelectionPropertyHook(PropertyChartData, &data, sizeof data, 0), 0);
    ClearChartData(&data);
    // A new structure, so "Costs" can only have come from the drawing.
    ChartData again{};
    GetSelectionPropertyHook(PropertyChartData, &again, sizeof again);
    EXPECT_STREQ(again.title, "Costs");
    TrimChartData(&again);
    EXPECT_EQ(again.rowCount, 1);
    ClearChartData(&again);
    // CB keeps its index, so rewriting the data has not moved the style block ahead of it.
    EXPECT_EQ(Lines()[7], "CB");
    EXPECT_EQ(Lines().back(), "RS");
}

TEST_F(ChartProperties, StyleBlockWrittenInKeyOrderAndReadBack) {
    ChartStyle style;
    GetSelectionPropertyHook(PropertyChartStyle, &style, sizeof style);
    // Flips one bit, so the flags read back must come from the write.
    style.flags ^= 1;
    SetSelectionPropertyHook(PropertyChartStyle, &style, sizeof style, 0);
    const auto lines = Lines();
    ASSERT_GT(lines.size(), 12u);
    EXPECT_EQ(lines[5], "CS");
    for (int i = 6; i < 10; ++i) EXPECT_EQ(lines[i].rfind("CFont=", 0), 0u) << lines[i];
    EXPECT_EQ(lines[10].rfind("Flags=", 0), 0u);
    ChartStyle read;
    GetSelectionPropertyHook(PropertyChartStyle, &read, sizeof read);
    EXPECT_EQ(read.flags, style.flags);
}

} // namespace
