/*
 * Feeds single lines to ParseQekLine and checks the result, the opcode and what the line left in
 * the run state. The fixture holds one state for a whole test, so variables, higher argument
 * slots, header texts and file names carry over from one parsed line to the next, and several
 * tests depend on that order. Tables cover the syntax and the opcode range; the other tests cover
 * limits, carry-over and error text.
 */
#include "engine/qek_command_table.h"
#include "engine/qek_line_parser.h"

#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>

namespace {

// Slot names as the drawing statements use them: x0 is argX[0], dx0 incX[0], y0 argY[0] ...
double Slot(QekRunState& s, const std::string& name) {
    // A leading d moves the axis letter one place to the right, so dx1 has its axis at index 1.
    // Only the last character is read as the index.
    bool inc = name[0] == 'd';
    char axis = name[inc ? 1 : 0];
    int i = name.back() - '0';
    if (axis == 'x') return inc ? s.incX[i] : s.argX[i];
    return inc ? s.incY[i] : s.argY[i];
}

// Slots that a row does not list are not checked, and a null argText means the text is not checked
// either.
struct ParseCase {
    const char* line;
    int result;
    int opcode;
    std::map<std::string, double> slots;
    const char* argText;
};

class QekParser : public ::testing::Test {
protected:
    void SetUp() override { state = std::make_unique<QekRunState>(); }
    // The state keeps a pointer into the buffer, so the text is copied to a member that outlives
    // the call. Tests can then also see whether parsing changed the line.
    std::int16_t Parse(const char* text) {
        buffer = text;
        state->line = buffer.data();
        return ParseQekLine(state.get());
    }
    void Define(const char* name, float value) {
        for (int v = 0; v < kQekVariableCount; ++v) {
            // An empty name marks a free entry, and the first one found is taken. With a full
            // table nothing is stored.
            if (!state->variableNames[v][0]) {
                std::strcpy(state->variableNames[v], name);
                state->variableValues[v] = value;
                return;
            }
        }
    }
    std::unique_ptr<QekRunState> state;
    std::string buffer;
};

TEST_F(QekParser, LinesOfEveryKind) {
    Define("Width", 250.5f);
    // Without increments the values fill x0, y0, x1, y1 and so on; a slash puts its second number
    // into the matching increment. TR drops the fraction of 100.7, while SC keeps 0.5. A variable
    // statement puts its operand into y0 and has opcode 0, as texts, labels and comments do. A
    // bounding header gives -1 when its right edge lies left of its left edge or its bottom equals
    // its top.
    ParseCase cases[] = {
        {"lt 10,20", 0, 18, {{"x0", 10}, {"y0", 20}}, nullptr},
        {"TR 100.7,-20", 0, 10, {{"x0", 100}, {"y0", -20}}, nullptr}, // integers for most opcodes
        {"SC 0.5,2", 0, 9, {{"x0", 0.5}, {"y0", 2}}, nullptr},        // fractions for Scale
        {"LI 0/10,0/0,100/10,0/0,3",
         0,
         17,
         {{"x0", 0},
          {"dx0", 10},
          {"y0", 0},
          {"dy0", 0},
          {"x1", 100},
          {"dx1", 10},
          {"y1", 0},
          {"dy1", 0},
          {"x2", 3}},
         nullptr},
        {"MT width,-WIDTH",
         0,
         14,
         {{"x0", 250.5}, {"y0", -250.5}},
         nullptr},                                               // variables, case-blind
        {"CL 1677721600", 0, 27, {{"x0", 1677721600}}, nullptr}, // a colour word with black
        {"GX 4294967295,-2147483648",
         0,
         25,
         {{"x0", 4294967295.0}, {"y0", -2147483648.0}},
         nullptr},
        {"PR 10,20 \"Hello\"", 0, 23, {{"x0", 10}, {"y0", 20}}, "Hello"},
        {"PR 10,20 \"Hello!", 0, 23, {{"x0", 10}, {"y0", 20}}, "Hello"}, // the last character goes
        {"PR 10,2\"0\"", 0, 23, {{"x0", 10}}, "0"},                      // an open token is dropped
        {"\"a text line\"", 0, 0, {}, "a text line"},
        {"\"", 0, 0, {}, ""},
        {"   SS", 0, 5, {}, nullptr},
        {"RS", 0, 6, {}, nullptr},
        {"", 0, 0, {}, nullptr},
        {":Start", 0, 0, {}, nullptr},
        {"* a comment", 0, 0, {}, nullptr},
        {"; a comment", 0, 0, {}, nullptr},
        {";EOH", 0, 4, {}, nullptr},
        {";eoh", 0, 4, {}, nullptr},
        {";BRect=0,0,100,100", 0, 1, {{"x0", 0}, {"y0", 0}, {"x1", 100}, {"y1", 100}}, nullptr},
        {";brect=-5,-6,7,8", 0, 1, {{"x0", -5}, {"y0", -6}, {"x1", 7}, {"y1", 8}}, nullptr},
        {";BRect=100,0,0,100", -1, 0, {}, nullptr},
        {";BRect=0,0,100,0", -1, 0, {}, nullptr},
        {";BRect=0,0,100", -1, 0, {}, nullptr}, // a missing number reads as 0
        {";BRect=", -1, 0, {}, nullptr},
        {"n = 2.5", 0, 0, {{"y0", 2.5}}, nullptr}, // a variable statement: fractions
        {"n += -1.25e1", 0, 0, {{"y0", -12.5}}, nullptr},
        {"QD count 5", 0, 53, {}, nullptr},        // QDef reads its own name
        {"FT \"Arial\",12,0", 0, 22, {}, nullptr}, // the rest is a font description
        {"LI 1.9,-2.9,x", -2, 17, {}, nullptr},    // undefined variable
        {"CI 1 , 2", 0, 19, {{"x0", 1}, {"y0", 2}}, nullptr},
        {"RE 12abc,7", 0, 21, {{"x0", 12}, {"y0", 7}}, nullptr}, // leading digits
    };
    for (const ParseCase& c : cases) {
        // The marker text proves that an expected string, even the empty one for a lone quote, was
        // written by this line and is not left over from the row before.
        std::strcpy(state->argText, "unchanged");
        EXPECT_EQ(Parse(c.line), c.result) << c.line;
        EXPECT_EQ(state->opcode, c.opcode) << c.line;
        for (const auto& [name, value] : c.slots)
            EXPECT_EQ(Slot(*state, name), value) << c.line << " " << name;
        if (c.argText) {
            EXPECT_STREQ(state->argText, c.argText) << c.line;
        }
    }
}

TEST_F(QekParser, EveryOpcodeParsesFromItsCode) {
    for (std::int16_t op = 5; op <= 53; ++op) {
        // The second argument picks the form of the keyword: 0 for the two-letter code, 1 for the
        // long name.
        std::string line = std::string(GetQekKeyword(op, 0)) + " 7,8";
        Parse(line.c_str());
        EXPECT_EQ(state->opcode, op) << line;
        // These two read the rest of the line in their own way, as a font description and as a
        // variable definition, so the numbers are not expected in the slots.
        if (op != QekFont && op != QekQDef) {
            EXPECT_EQ(state->argX[0], 7) << line;
            EXPECT_EQ(state->argY[0], 8) << line;
        }
        // Long names are not commands: they are variable statements.
        std::string longName = std::string(GetQekKeyword(op, 1)) + " 7,8";
        Parse(longName.c_str());
        EXPECT_EQ(state->opcode, 0) << longName;
    }
}

TEST_F(QekParser, SlotsEightAndUpKeepEarlierValues) {
    // The values land in pairs: 5 and 6 in index 2, 7 and 8 in index 3. Each index owns four
    // slots, two arguments and two increments, so index 2 begins at slot 8.
    Parse("LI 1,2,3,4,5,6,7,8");
    EXPECT_EQ(state->argX[2], 5);
    EXPECT_EQ(state->argY[3], 8);
    Parse("LI 0,0,100,100");
    EXPECT_EQ(state->argX[1], 100);
    EXPECT_EQ(state->argX[2], 5); // slot 8 is left as the earlier line set it
    EXPECT_EQ(state->argY[3], 8);
    Parse("SS");
    EXPECT_EQ(state->argX[0], 0); // slots 0-7 are cleared for every line
    EXPECT_EQ(state->argY[1], 0);
    // The line just parsed is SS, yet parsedOpcode still names the Line that came before it.
    EXPECT_EQ(state->parsedOpcode, QekLine);
}

TEST_F(QekParser, AtMostSixteenPlainValues) {
    std::string line = "LI";
    // Values 15 and 16 fill the last index, 7. The rest of the line is dropped, so no slot may
    // hold 17.
    for (int i = 1; i <= 20; ++i) line += " " + std::to_string(i);
    Parse(line.c_str());
    EXPECT_EQ(state->argX[7], 15);
    EXPECT_EQ(state->argY[7], 16);
    for (int s = 0; s < kQekSlotCount; ++s) EXPECT_NE(QekSlot(*state, s), 17);
    // With increments, eight values.
    line = "LI";
    for (int i = 1; i <= 10; ++i) line += " " + std::to_string(i) + "/" + std::to_string(100 + i);
    Parse(line.c_str());
    // Each value with an increment uses up two of the sixteen places. The seventh value goes to x3
    // and the eighth, with its increment 108, to y3; the ninth and tenth are ignored.
    EXPECT_EQ(state->argX[3], 7);
    EXPECT_EQ(state->incY[3], 108);
    EXPECT_EQ(state->incY[7], 0); // never written: slot 31 was taken by nothing
}

TEST_F(QekParser, HeaderTextsOnlyOnTheFirstLines) {
    state->lineNumber = 2;
    Parse(";Desc1=  My drawing");
    EXPECT_EQ(state->opcode, QekDesc1);
    EXPECT_STREQ(state->desc1, "My drawing");
    state->lineNumber = 6;
    Parse(";Desc1=Other");
    EXPECT_EQ(state->opcode, QekDesc1);
    EXPECT_STREQ(state->desc1, "My drawing");
    state->lineNumber = 3;
    // The keyword matches in lower case too, and of the 100 characters 63 are kept.
    std::string longText = ";desc2=" + std::string(100, 'd');
    Parse(longText.c_str());
    EXPECT_EQ(state->opcode, QekDesc2);
    EXPECT_EQ(std::strlen(state->desc2), 63u);
}

TEST_F(QekParser, AnUndefinedVariableReportsTheWholeLine) {
    EXPECT_EQ(Parse("  LI 10,height,30"), -2);
    // The quoted line loses its leading blanks and gains brackets, the form in which the error box
    // shows it.
    EXPECT_STREQ(state->errorText, "[LI 10,height,30]");
    EXPECT_EQ(buffer, "  LI 10,height,30"); // the line itself is left as it was
    // Once the name exists the same statement parses, which shows that the failure came from the
    // lookup and left nothing behind that blocks later lines.
    Define("Height", 4);
    EXPECT_EQ(Parse("LI 10,height,30"), 0);
    EXPECT_EQ(state->argY[0], 4);
    EXPECT_EQ(state->argX[1], 30);
    // A long name is a variable statement; its name is looked up when it runs, not here.
    EXPECT_EQ(Parse("LineTo 10,20"), 0);
    EXPECT_EQ(state->opcode, 0);
    EXPECT_EQ(state->argY[0], 20);
}

TEST_F(QekParser, StringsAndFileNames) {
    // Printed text is cut from 300 to 255 characters, whereas the file name of 259 characters
    // below must arrive whole.
    std::string longString = "PR 1,1 \"" + std::string(300, 's') + "\"";
    Parse(longString.c_str());
    EXPECT_EQ(std::strlen(state->argText), 255u);
    std::string name = std::string(259, 'f');
    std::string call = "CA \"" + name + "\"";
    Parse(call.c_str());
    EXPECT_EQ(state->opcode, QekCall);
    EXPECT_EQ(std::string(state->fileName), name);
    Parse("IM \"PHOTO.BMP\"");
    EXPECT_STREQ(state->fileName, "PHOTO.BMP");
    Parse("PR 0,0 \"not a file\"");
    EXPECT_STREQ(state->fileName, "PHOTO.BMP"); // kept until the next Chart, Call or Image
}

} // namespace
