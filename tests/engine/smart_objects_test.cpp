// Smart objects: a listener follows the size and place of the object it listens to, printed
// values, the Min and Max rules, the constraint keys, and objects that follow each other in a
// circle stopping within the propagation limit.
#include "engine/app_settings.h"
#include "engine/drawing_context.h"
#include "engine/smart_objects.h"
#include "platform/testing/headless_session.h"
#include "qek_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using enginetest::Lines;

class SmartObjects : public ::testing::Test {
protected:
    void SetUp() override {
        platform::testing::UseHeadless();
        GetSettings()->options |= OptionIdleMode;
        InitDrawingContext(nullptr, nullptr, &document_, kOutputWindow);
    }
    void TearDown() override {
        document_.drawing = nullptr; // owned by the test's Lines
        FreeLineList(&document_.smartObjects);
    }
    // Queues the change of the named object to its new box.
    void Changed(const char* name, float x1, float y1, float x2, float y2) {
        std::strcpy(document_.state.objectName, name);
        SmartObject record{};
        record.kind = SmartMovedByFrame;
        record.x1 = x1;
        record.y1 = y1;
        record.x2 = x2;
        record.y2 = y2;
        ASSERT_EQ(AddSmartObject(&document_, &record), 0);
        document_.state.objectName[0] = '\0';
    }
    void Use(Lines& lines) { document_.drawing = lines.First(); }
    std::string Line(int index) const {
        const TextLine* l = document_.drawing;
        for (int i = 0; i < index && l; ++i) l = l->next;
        return l ? GetLineText(l) : "";
    }
    DrawingContext document_{};
};

// Object A (a 2000 x 1000 box at 1000,1000) and B, whose SmartObject block holds the rule.
std::vector<std::string> TwoObjects(const std::string& rule, const std::string& command = "FR",
                                    const std::string& extra = "") {
    std::vector<std::string> lines = {
        "SS \"A\"",           "TR 1000,1000", "SC 1,1",   "FR 2000,1000",
        "RE 0,0,2000,1000,0", "RS",           "SS \"B\"", "SO \"B\""};
    if (!extra.empty()) lines.push_back(extra);
    lines.push_back("Listen= A " + command + " " + rule);
    lines.push_back("#E");
    lines.push_back("TR 5000,1000");
    lines.push_back("SC 1,1");
    if (command == "FR") {
        lines.push_back("FR 1000,500");
        lines.push_back("RE 0,0,1000,500,0");
    } else {
        lines.push_back("PR 10,20,\"old\"");
    }
    lines.push_back("RS");
    return lines;
}

constexpr int kListenerTranslate = 10;

TEST_F(SmartObjects, ListenerTiesItsLeftEdgeToTheRightEdge) {
    Lines lines(TwoObjects("OpCode=Tie/R/L"));
    Use(lines);
    Changed("A", 1000, 1000, 3000, 2000);
    // B moved: its own listeners are asked next.
    EXPECT_EQ(UpdateSmartObjects(&document_), -2);
    EXPECT_EQ(Line(kListenerTranslate), "TR 3000,1000");
    const SmartObject* queued =
        reinterpret_cast<const SmartObject*>(GetLineText(document_.smartObjects));
    EXPECT_STREQ(queued->name, "B");
    EXPECT_STREQ(queued->sourceName, "A");
    EXPECT_EQ(queued->x1, 3000.0f);
    EXPECT_EQ(queued->x2, 4000.0f);
    EXPECT_EQ(queued->width, 1000.0f);
    EXPECT_EQ(UpdateSmartObjects(&document_), 0);
    EXPECT_EQ(document_.smartObjects, nullptr);
    // Differences below 10 units leave the listener where it is.
    Changed("A", 1000, 1000, 3009, 2000);
    EXPECT_EQ(UpdateSmartObjects(&document_), 0);
    EXPECT_EQ(Line(kListenerTranslate), "TR 3000,1000");
}

TEST_F(SmartObjects, ListenerFollowsTheCentreWithAnOffset) {
    Lines lines(TwoObjects("OpCode=Tie/Y/B Offset=-250"));
    Use(lines);
    Changed("A", 1000, 1000, 3000, 2000);
    EXPECT_EQ(UpdateSmartObjects(&document_), -2);
    EXPECT_EQ(Line(kListenerTranslate), "TR 5000,1250");
}

TEST_F(SmartObjects, MinMovesOnlyUpwards) {
    Lines lines(TwoObjects("OpCode=Min/B/B"));
    Use(lines);
    Changed("A", 1000, 2000, 3000, 500); // bottom 500: below B's 1000
    EXPECT_EQ(UpdateSmartObjects(&document_), 0);
    EXPECT_EQ(Line(kListenerTranslate), "TR 5000,1000");
    Changed("A", 1000, 2000, 3000, 1500);
    EXPECT_EQ(UpdateSmartObjects(&document_), -2);
    EXPECT_EQ(Line(kListenerTranslate), "TR 5000,1500");
}

TEST_F(SmartObjects, PrintShowsTheConvertedValueAndKeepsItsPosition) {
    Lines lines(TwoObjects("OpCode=Val/W", "PR", "Conv_Factor=0.001"));
    Use(lines);
    Changed("A", 1000, 1000, 3250, 2000);
    UpdateSmartObjects(&document_);
    EXPECT_EQ(Line(13), "PR 10,20,\"2.25\"");
}

TEST_F(SmartObjects, ObjectsFollowingEachOtherSettleWithinTheLimit) {
    // A's left follows B's right + 100 and B's left follows A's right + 100: without a limit
    // the two would push each other along for ever.
    Lines lines({"SS \"A\"", "SO \"A\"", "Listen= B FR OpCode=Tie/R/L Offset=100", "#E", "TR 0,0",
                 "SC 1,1", "FR 1000,1000", "RS", "SS \"B\"", "SO \"B\"",
                 "Listen= A FR OpCode=Tie/R/L Offset=100", "#E", "TR 2000,0", "SC 1,1",
                 "FR 1000,1000", "RS"});
    Use(lines);
    Changed("A", 0, 1000, 1000, 0);
    int steps = 0;
    while (UpdateSmartObjects(&document_) == -2 && steps < 1000) ++steps;
    // Every step moves one of them: only the limit ends the chain.
    EXPECT_EQ(steps, kSmartPropagationLimit);
    EXPECT_EQ(document_.smartObjects, nullptr);
    EXPECT_NE(Line(4), "TR 0,0");
}

TEST_F(SmartObjects, RewrittenTranslateIsClamped) {
    Lines lines(TwoObjects("OpCode=Tie/R/L Offset=5000000"));
    Use(lines);
    Changed("A", 1000, 1000, 3000, 2000);
    UpdateSmartObjects(&document_);
    EXPECT_EQ(Line(kListenerTranslate), "TR 1000000,1000");
}

TEST_F(SmartObjects, NothingHappensWithIdleModeOff) {
    Lines lines(TwoObjects("OpCode=Tie/R/L"));
    Use(lines);
    EXPECT_EQ(UpdateSmartObjects(&document_), -2); // empty queue
    Changed("A", 1000, 1000, 3000, 2000);
    GetSettings()->options &= ~OptionIdleMode;
    EXPECT_EQ(UpdateSmartObjects(&document_), -1);
    EXPECT_EQ(Line(kListenerTranslate), "TR 5000,1000");
}

TEST_F(SmartObjects, ConstraintKeys) {
    DrawingContext context{};
    InitDrawingContext(nullptr, nullptr, &context, kOutputWorld);
    SmartConstraints& smart = context.state.smart;
    ParseSmartConstraint(&context, "conv_factor=0.5", kSmartConstraints);
    EXPECT_EQ(smart.conversionFactor, 0.0f);
    ParseSmartConstraint(&context, "Conv_Factor=0.5", kSmartConversion);
    EXPECT_EQ(smart.conversionFactor, 0.5f);
    ParseSmartConstraint(&context, "LockObject", kSmartConstraints);
    EXPECT_EQ(smart.lockFlag, 1);
    ParseSmartConstraint(&context, "NailObject= top Left", kSmartConstraints);
    EXPECT_EQ(smart.nailBits, 5);
    ParseSmartConstraint(&context, "NailObject= all", kSmartConstraints);
    EXPECT_EQ(smart.nailBits, 0xF);
    ParseSmartConstraint(&context, "ConstrainX= 100 200", kSmartConstraints);
    EXPECT_EQ(smart.constrainX.set, 1);
    EXPECT_EQ(smart.constrainX.value[0], 100.0f);
    EXPECT_EQ(smart.constrainX.value[1], 200.0f);
    EXPECT_EQ(smart.constrainX.pixel[0], 100); // world units: one unit per pixel
    ParseSmartConstraint(&context, "SizeY= 10 20", kSmartConstraints);
    EXPECT_EQ(smart.sizeY.value[0], 20.0f);
    EXPECT_EQ(smart.sizeY.value[1], 10.0f);
    EXPECT_EQ(smart.sizeY.pixel[0], 20);
}

TEST_F(SmartObjects, DrawingRunRecordsTheSmartNameAndConstraints) {
    Lines lines(
        {"SS \"Box\"", "SO \"Box\"", "LockObject", "ConstrainY= 1 2", "#E", "MT 5,0", "RS"});
    DrawingContext context;
    enginetest::InitRecordingContext(&context);
    RunQekList(&context, lines.First());
    EXPECT_EQ(context.status, 0);
    // The block's lines are read, not run: the MoveTo after it runs.
    EXPECT_EQ(enginetest::RecordedX(QekMoveTo), (std::vector<double>{5}));
}

} // namespace
