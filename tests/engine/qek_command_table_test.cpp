/*
 * Checks that the keyword table and the functions that recognise a line agree in both directions,
 * and that block lines find their partners in a line list. The form argument selects the spelling:
 * 0 for the short codes, 1 for the long names. Opcodes 1 to 4 are header lines with the same text
 * in both forms, so they take a branch of their own. The matching tests share a fixture that
 * builds a list from strings and frees it afterwards.
 */
#include "engine/qek_command_table.h"
#include "engine/qek_run_state.h"

#include <cstring>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

TEST(QekCommandTable, EveryOpcodeHasItsCodeAndLongName) {
    struct Entry {
        int opcode;
        const char* code;
        const char* longName;
    } table[] = {
        {1, ";BRect=", ";BRect="}, {2, ";Desc1=", ";Desc1="}, {3, ";Desc2=", ";Desc2="},
        {4, ";EOH", ";EOH"},       {5, "SS", "SaveState"},    {6, "RS", "ResetState"},
        {7, "BB", "BoundingBox"},  {8, "FR", "Frame"},        {9, "SC", "Scale"},
        {10, "TR", "Translate"},   {11, "RO", "Rotate"},      {12, "IX", "InvertX"},
        {13, "IY", "InvertY"},     {14, "MT", "MoveTo"},      {15, "CU", "Curve"},
        {16, "CT", "CurveTo"},     {17, "LI", "Line"},        {18, "LT", "LineTo"},
        {19, "CI", "Circ"},        {20, "PI", "Pie"},         {21, "RE", "Rect"},
        {22, "FT", "Font"},        {23, "PR", "Print"},       {24, "TP", "TextPath"},
        {25, "GX", "GxSet"},       {26, "PS", "Paintstyle"},  {27, "CL", "OlColor"},
        {28, "CF", "FiColor"},     {29, "RL", "OlCMYK"},      {30, "RF", "FiCMYK"},
        {31, "LS", "Linestyle"},   {32, "LW", "Linewidth"},   {33, "BZ", "Bezier"},
        {34, "LO", "Loop"},        {35, "EL", "EndLoop"},     {36, "SO", "SmartObject"},
        {37, "CS", "ChartStyle"},  {38, "CB", "ChartBlock"},  {39, "TS", "TextStyle"},
        {40, "TB", "TextBlock"},   {41, "#E", "EndBlock"},    {42, "CR", "Clear"},
        {43, "CH", "Chart"},       {44, "CA", "Call"},        {45, "IM", "Image"},
        {46, "PA", "Pause"},       {47, "GT", "GoTo"},        {48, "GS", "GoSub"},
        {49, "RT", "Return"},      {50, "EX", "Exit"},        {51, "PT", "Prompt"},
        {52, "ST", "Stop"},        {53, "QD", "QDef"},
    };
    for (const Entry& e : table) {
        EXPECT_STREQ(GetQekKeyword(static_cast<std::int16_t>(e.opcode), 0), e.code);
        EXPECT_STREQ(GetQekKeyword(static_cast<std::int16_t>(e.opcode), 1), e.longName);
        // Header keys are followed directly by their values, as in ";BRect=0,0,1,1"; the other
        // codes need a separator, as in "SS 1,2".
        std::string line = std::string(e.code) + (e.opcode <= 4 ? "0,0,1,1" : " 1,2");
        EXPECT_EQ(GetTextOpcode(line.c_str(), 0), e.opcode) << line;
        std::string lower = line;
        // tolower is undefined for negative values other than EOF, so the character goes through
        // unsigned char first.
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(GetTextOpcode(lower.c_str(), 0), e.opcode) << lower;
        std::string longLine = std::string(e.longName) + (e.opcode <= 4 ? "" : ",3");
        EXPECT_EQ(GetTextOpcode(longLine.c_str(), 1), e.opcode) << longLine;
        // A long name must not pass as a short code: "SaveState,3" gives 0 in form 0. The headers
        // are left out because their two forms are equal.
        if (e.opcode > 4) {
            EXPECT_EQ(GetTextOpcode(longLine.c_str(), 0), 0) << longLine;
        }
    }
    // Opcodes run from 1 to 53; the neighbours on both sides and a negative value give no keyword.
    EXPECT_EQ(GetQekKeyword(0, 0), nullptr);
    EXPECT_EQ(GetQekKeyword(54, 1), nullptr);
    EXPECT_EQ(GetQekKeyword(-1, 0), nullptr);
}

TEST(QekCommandTable, SearchOrderHoldsEveryOpcodeOnce) {
    // The set drops duplicates, so an opcode listed twice in an array of kQekOpcodeCount entries
    // would leave the size short.
    std::set<int> seen(std::begin(QekSearchOrder), std::end(QekSearchOrder));
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(kQekOpcodeCount));
    EXPECT_EQ(QekSearchOrder[0], QekLineTo);
    EXPECT_EQ(QekSearchOrder[kQekOpcodeCount - 1], QekNone);
}

// Leading blanks are skipped and case is ignored, but a code must end at a separator or at the end
// of the line: "RS," is 6, while "RSize = 2" and "ssx" are 0.
TEST(QekCommandTable, LineOpcodes) {
    struct Case {
        const char* line;
        int opcode;
    } cases[] = {
        {"lt 10,20", 18}, {"LT 10,20", 18},  {"LineTo 10,20", 0},
        {"   SS", 5},     {"RS", 6},         {"RSize = 2", 0},
        {"RS,", 6},       {"ssx", 0},        {";brect=0,0,1,1", 1},
        {";EOH", 4},      {";eoh extra", 4}, {";Desc2=x", 3},
        {"; comment", 0}, {":label", 0},     {"\"text", 0},
        {"", 0},          {"#E", 41},        {"#e", 41},
        {"QD n 5", 53},
    };
    for (const Case& c : cases) EXPECT_EQ(GetTextOpcode(c.line, 0), c.opcode) << c.line;
    QekRunState state{};
    char text[] = "GX 1,2";
    state.line = text;
    EXPECT_EQ(GetLineOpcode(&state, 0), QekGxSet);
    LineList list = nullptr;
    // Inserting into an empty list makes the new line its head, so list itself is the node to look
    // up.
    InsertLine(&list, nullptr, "CurveTo 1,2", 0, 1);
    EXPECT_EQ(GetNodeOpcode(list, 0), 0);
    EXPECT_EQ(GetNodeOpcode(list, 1), QekCurveTo);
    EXPECT_EQ(GetNodeOpcode(nullptr, 0), 0);
    FreeLineList(&list);
}

class FindMatching : public ::testing::Test {
protected:
    // Appends in order, so lines[i] is the i-th string. The pointers are borrowed from list and
    // end with it in TearDown.
    void Build(const std::vector<const char*>& texts) {
        for (const char* t : texts) lines.push_back(InsertLine(&list, GetLastLine(list), t, 0, 1));
    }
    void TearDown() override { FreeLineList(&list); }
    LineList list = nullptr;
    std::vector<TextLine*> lines;
};

TEST_F(FindMatching, ResetStateAtTheSameNestingLevel) {
    Build({"SS", "TR 1,1", "ss", "RSize = 2", "RE 0,0,1,1", "rs", "  RS", "SS", "RS"});
    // Starts at a value no search gives, so a count left unwritten would show.
    std::int32_t count = -1;
    // Lower-case "ss"/"rs" nest; a variable line "RSize" is no ResetState.
    EXPECT_EQ(FindMatchingLine(list, lines[0], QekResetState, 1, &count, 0), lines[6]);
    EXPECT_EQ(count, 6);
    // Started from the inner "ss", the search stops at the first "rs", three lines on; count is
    // the distance between the two lines.
    EXPECT_EQ(FindMatchingLine(list, lines[2], QekResetState, 1, &count, 0), lines[5]);
    EXPECT_EQ(count, 3);
    // Backwards from a ResetState to its SaveState.
    EXPECT_EQ(FindMatchingLine(list, lines[6], QekSaveState, -1, &count, 0), lines[0]);
    EXPECT_EQ(count, 6);
    EXPECT_EQ(FindMatchingLine(list, lines[5], QekSaveState, -1, &count, 0), lines[2]);
}

TEST_F(FindMatching, OtherOpcodesAndTheEnds) {
    Build({"CS", "x 1", "#E", "TB", "line", "#e"});
    std::int32_t count = 0;
    EXPECT_EQ(FindMatchingLine(list, lines[0], QekEndBlock, 1, &count, 0), lines[2]);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(FindMatchingLine(list, lines[3], QekEndBlock, 1, &count, 0), lines[5]);
    EXPECT_EQ(FindMatchingLine(list, lines[5], QekEndBlock, 1, &count, 0), nullptr);
    // Backwards from index 5 the "#E" at index 2 does not raise the nesting level, so the "CS" at
    // index 0 is found five lines away.
    EXPECT_EQ(FindMatchingLine(list, lines[5], QekChartStyle, -1, &count, 0), lines[0]);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(FindMatchingLine(list, lines[0], QekChartStyle, -1, &count, 0), nullptr);
    // A failed search overwrites the 5 left by the one before.
    EXPECT_EQ(count, 0);
    EXPECT_EQ(FindMatchingLine(list, lines[0], 54, 1, &count, 0), nullptr);
    EXPECT_EQ(FindMatchingLine(list, nullptr, QekEndBlock, 1, &count, 0), nullptr);
}

// The second "SS" raises the level and the "RS" only brings it back, so the list ends with the
// first still open. The count pointer may be null.
TEST_F(FindMatching, AnUnbalancedDrawingFindsNoMatch) {
    Build({"SS", "SS", "RS"});
    EXPECT_EQ(FindMatchingLine(list, lines[0], QekResetState, 1, nullptr, 0), nullptr);
}

} // namespace
