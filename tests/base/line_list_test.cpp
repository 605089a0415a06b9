/*
 * Tests the line list, a chain of text lines or fixed-size records stored in memory blocks. Tables
 * of steps run through Runner, which applies each step to a real list and to a vector of strings;
 * after each one the test checks the list's structure and compares the texts. Single tests then
 * cover block sizes, slot reuse, stepping and null arguments. The last group limits the number of
 * allocations and requires a failed operation to leave the same nodes with the same texts, which
 * Snapshot records.
 */
#include "base/line_list.h"
#include "line_list_checker.h"
#include "platform/kernel/global_memory.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using testing_support::CheckLineList;
using testing_support::Snapshot;
using testing_support::Texts;

// A negative index gives null, which InsertLine takes as no anchor. The index is counted in the
// list as it stands, so a step must look up its lines before it changes anything.
TextLine* At(LineList list, int index) {
    return index < 0 ? nullptr : StepLines(list, list, index, 1);
}

// ---- Operation tables: each step runs on the list and on a plain model, then both are compared
// and the list's invariants checked.

enum class Op { InsertAfter, InsertBefore, Delete, DeleteRange, Replace, Cut, Copy, Paste, Move };

// The meaning of a and b depends on op. Inserts use a as the anchor, -1 for none; ranges run from
// a to b, both included; Paste takes the anchor in a and the side in b, 1 for after and -1 for
// before. Move reads the side from text, "after" or "before".
struct Step {
    Op op;
    int a;
    int b;
    const char* text;
};

// The name becomes part of the test's name, so it has to be unique and made of letters, digits or
// underscores.
struct Sequence {
    const char* name;
    std::vector<Step> steps;
};

// Holds the list and a clipboard list, each beside its model. The clipboard lasts from step to
// step, so a Paste uses what the latest Cut or Copy left.
class Runner {
public:
    ~Runner() {
        FreeLineList(&list);
        FreeLineList(&clip);
    }
    // Indexes are not checked against the model, so a table must only name lines that exist at
    // that step. A failed ASSERT only leaves this function; the calling test goes on to its own
    // checks.
    void Run(const Step& s) {
        switch (s.op) {
        case Op::InsertAfter:
        case Op::InsertBefore: {
            bool after = s.op == Op::InsertAfter;
            // A size of 0 means zero-terminated text; records pass their size in bytes.
            TextLine* line = InsertLine(&list, At(list, s.a), s.text, 0, after ? 1 : -1);
            ASSERT_NE(line, nullptr);
            // Without an anchor the line goes to the end or to the front. With one, a = 1 gives
            // position 2 for after and 1 for before.
            std::size_t pos = model.empty() ? 0
                              : s.a < 0     ? (after ? model.size() : 0)
                                            : static_cast<std::size_t>(s.a) + (after ? 1 : 0);
            model.insert(model.begin() + static_cast<long>(pos), s.text ? s.text : "");
            EXPECT_STREQ(GetLineText(line), s.text ? s.text : "");
            break;
        }
        case Op::Delete: {
            TextLine* next = DeleteLine(&list, At(list, s.a));
            model.erase(model.begin() + s.a);
            if (model.empty()) {
                EXPECT_EQ(next, nullptr);
            } else {
                // DeleteLine returns the line that followed, or the new last line if the last was
                // deleted. Deleting index 2 of b, c, d leaves two lines, and min(2, 1) = 1 expects
                // c.
                EXPECT_STREQ(GetLineText(next),
                             model[std::min<std::size_t>(s.a, model.size() - 1)].c_str());
            }
            break;
        }
        case Op::DeleteRange:
            DeleteLineRange(&list, At(list, s.a), At(list, s.b));
            model.erase(model.begin() + s.a, model.begin() + s.b + 1);
            break;
        case Op::Replace: {
            TextLine* old = At(list, s.a);
            // Read before the call, which may replace the node.
            std::uint16_t capacity = old->length;
            TextLine* line = ReplaceLineText(&list, old, s.text, 0);
            // The node is kept only if the text and its terminator fit. "hello" has capacity 6, so
            // "hey!!" with 5 characters stays in place and "hello!" with 6 needs a new node.
            EXPECT_EQ(line == old, std::strlen(s.text) < capacity);
            model[s.a] = s.text;
            break;
        }
        case Op::Cut: {
            // The last clipboard is freed first, as the cut returns a new list that replaces it.
            FreeLineList(&clip);
            bool whole = s.a == 0 && s.b + 1 == static_cast<int>(model.size());
            TextLine* first = At(list, s.a);
            clip = CutLineRange(&list, first, At(list, s.b));
            ASSERT_NE(clip, nullptr);
            if (whole) {
                EXPECT_EQ(clip, first); // handed over, not copied
            }
            clipModel.assign(model.begin() + s.a, model.begin() + s.b + 1);
            model.erase(model.begin() + s.a, model.begin() + s.b + 1);
            // A cut range is a complete list with blocks of its own, so it must pass the same
            // check.
            EXPECT_EQ(CheckLineList(clip), "");
            break;
        }
        case Op::Copy:
            FreeLineList(&clip);
            clip = CopyLineRange(At(list, s.a), At(list, s.b));
            ASSERT_NE(clip, nullptr);
            clipModel.assign(model.begin() + s.a, model.begin() + s.b + 1);
            break;
        case Op::Paste: {
            int where = s.b;
            // Pasting copies the clipboard's lines and leaves it intact, so clip and clipModel
            // serve for further pastes.
            TextLine* first = PasteLines(&list, At(list, s.a), clip, where);
            ASSERT_NE(first, nullptr);
            // In an empty list the anchor means nothing and the lines go to position 0.
            std::size_t pos =
                model.empty() ? 0 : static_cast<std::size_t>(s.a) + (where == -1 ? 0 : 1);
            model.insert(model.begin() + static_cast<long>(pos), clipModel.begin(),
                         clipModel.end());
            EXPECT_STREQ(GetLineText(first), clipModel[0].c_str());
            break;
        }
        case Op::Move: {
            // Detach lines a..b, check the rest, then attach them after (text "after") or before
            // the line that is now at index 0 of the rest.
            TextLine* first = At(list, s.a);
            TextLine* last = At(list, s.b);
            TextLine* chain = DetachLineRange(&list, first, last);
            ASSERT_EQ(chain, first);
            std::vector<TextLine*> chainNodes;
            // Detached nodes stay in the list's blocks and count in their used totals. The checker
            // needs them by address, or it would report a wrong count.
            for (TextLine* l = chain; l; l = l->next) chainNodes.push_back(l);
            // The chain is linked like a list of its own: its first line's prev is its last line,
            // and the last one's next is null.
            EXPECT_EQ(chain->prev, last);
            EXPECT_EQ(last->next, nullptr);
            std::vector<std::string> moved(model.begin() + s.a, model.begin() + s.b + 1);
            model.erase(model.begin() + s.a, model.begin() + s.b + 1);
            EXPECT_EQ(Texts(list), model);
            EXPECT_EQ(CheckLineList(list, chainNodes), "");
            bool after = std::strcmp(s.text, "after") == 0;
            // The target is looked up after the detach, when the chain's lines no longer belong to
            // the list. Some line is left to aim at, because a whole list cannot be detached.
            TextLine* target = after ? GetLastLine(list) : list;
            EXPECT_EQ(AttachLineRange(&list, target, chain, after ? 1 : -1), chain);
            model.insert(after ? model.end() : model.begin(), moved.begin(), moved.end());
            break;
        }
        }
    }
    LineList list = nullptr;
    LineList clip = nullptr;
    std::vector<std::string> model, clipModel;
};

// GoogleTest finds this by its argument type and prints the name in failure messages instead of
// the raw bytes.
void PrintTo(const Sequence& sequence, std::ostream* out) {
    *out << sequence.name;
}

class LineListSequences : public ::testing::TestWithParam<Sequence> {};

// The checks are ASSERTs so that a broken list ends the sequence before another step walks its
// links. The structure is checked before the texts, since Texts would not return from a cycle.
TEST_P(LineListSequences, KeepsEveryInvariantAfterEveryStep) {
    Runner r;
    int index = 0;
    for (const Step& s : GetParam().steps) {
        SCOPED_TRACE("step " + std::to_string(index++));
        r.Run(s);
        ASSERT_EQ(CheckLineList(r.list), "");
        ASSERT_EQ(Texts(r.list), r.model);
        if (!r.model.empty()) {
            // The end reached through the first line's prev must be the one reached by stepping
            // forward.
            EXPECT_EQ(GetLastLine(r.list), At(r.list, static_cast<int>(r.model.size()) - 1));
        }
    }
}

std::string Long(int n, char c) {
    return std::string(static_cast<std::size_t>(n), c);
}

// Texts long enough that a few dozen lines span several blocks.
const std::string kBig1 = Long(3000, 'a'), kBig2 = Long(5000, 'b');

// Steps hold bare pointers, so the long texts come from strings that live as long as the program.
// In DetachAndAttach, a b c d e becomes a d e b c, then b c a d e, then a d e b c, and last d e b
// c a. The ManyBlocks sequence repeats the operations with lines of 3000 and 5000 characters, so
// that ranges cross block borders.
INSTANTIATE_TEST_SUITE_P(
    Tables, LineListSequences,
    ::testing::Values(
        Sequence{"InsertIntoEmptyThenAround",
                 {{Op::InsertAfter, -1, 0, "one"},
                  {Op::InsertBefore, 0, 0, "zero"}, // before the first: the list pointer moves
                  {Op::InsertAfter, 1, 0, "two"},   // after the last: the first's prev moves
                  {Op::InsertAfter, 0, 0, "half"},
                  {Op::InsertAfter, -1, 0, "end"},    // no at: after the last line
                  {Op::InsertBefore, -1, 0, "start"}, // no at, before: before the first
                  {Op::InsertAfter, 2, 0, nullptr}}}, // a null text is the empty text
        Sequence{"DeleteFirstMiddleLastOnly",
                 {{Op::InsertAfter, -1, 0, "a"},
                  {Op::InsertAfter, 0, 0, "b"},
                  {Op::InsertAfter, 1, 0, "c"},
                  {Op::InsertAfter, 2, 0, "d"},
                  {Op::Delete, 0, 0, ""},
                  {Op::Delete, 2, 0, ""}, // the last: returns the new last
                  {Op::Delete, 0, 0, ""},
                  {Op::Delete, 0, 0, ""}, // the only line: list empty
                  {Op::InsertAfter, -1, 0, "again"}}},
        Sequence{"RangesAndWholeLists",
                 {{Op::InsertAfter, -1, 0, "1"},
                  {Op::InsertAfter, 0, 0, "2"},
                  {Op::InsertAfter, 1, 0, "3"},
                  {Op::InsertAfter, 2, 0, "4"},
                  {Op::InsertAfter, 3, 0, "5"},
                  {Op::DeleteRange, 1, 2, ""},
                  {Op::Copy, 0, 2, ""},
                  {Op::Paste, 1, 1, ""},
                  {Op::Paste, 0, -1, ""},
                  {Op::Cut, 2, 4, ""},
                  {Op::Paste, 3, 1, ""}, // after the last line
                  {Op::Cut, 0, 5, ""},   // the whole list is handed over
                  {Op::Paste, 0, 1, ""}, // into the empty list
                  {Op::DeleteRange, 0, 5, ""},
                  {Op::Paste, 0, -1, ""}}},
        Sequence{"ReplaceInPlaceAndByANewLine",
                 {{Op::InsertAfter, -1, 0, "hello"},
                  {Op::InsertAfter, 0, 0, "world"},
                  {Op::Replace, 0, 0, "hi"},     // fits: same node
                  {Op::Replace, 0, 0, "hey!!"},  // still within capacity 6
                  {Op::Replace, 0, 0, "hello!"}, // strlen reaches the capacity: a new node
                  {Op::Replace, 1, 0, ""},
                  {Op::Replace, 1, 0, "a much longer text than before"}}},
        Sequence{"DetachAndAttach",
                 {{Op::InsertAfter, -1, 0, "a"},
                  {Op::InsertAfter, 0, 0, "b"},
                  {Op::InsertAfter, 1, 0, "c"},
                  {Op::InsertAfter, 2, 0, "d"},
                  {Op::InsertAfter, 3, 0, "e"},
                  {Op::Move, 1, 2, "after"},  // from the middle to the end
                  {Op::Move, 3, 4, "before"}, // from the end to the front
                  {Op::Move, 0, 1, "after"},  // from the front to the end
                  {Op::Move, 0, 0, "after"}}},
        Sequence{"ManyBlocks",
                 {{Op::InsertAfter, -1, 0, kBig1.c_str()},
                  {Op::InsertAfter, 0, 0, kBig2.c_str()},
                  {Op::InsertAfter, 1, 0, kBig1.c_str()},
                  {Op::InsertAfter, 2, 0, kBig2.c_str()},
                  {Op::InsertAfter, 3, 0, kBig1.c_str()},
                  {Op::InsertAfter, 4, 0, kBig2.c_str()},
                  {Op::InsertAfter, 5, 0, kBig1.c_str()},
                  {Op::InsertAfter, 6, 0, kBig2.c_str()},
                  {Op::InsertBefore, 0, 0, kBig2.c_str()},
                  {Op::InsertAfter, 8, 0, kBig1.c_str()},
                  {Op::InsertAfter, 9, 0, kBig2.c_str()},
                  {Op::InsertAfter, 10, 0, "small"},
                  {Op::Delete, 3, 0, ""},
                  {Op::Copy, 2, 8, ""},
                  {Op::Paste, 4, 1, ""},
                  {Op::Cut, 1, 9, ""},
                  {Op::Paste, 0, -1, ""},
                  {Op::Move, 2, 6, "after"},
                  {Op::DeleteRange, 0, 10, ""}}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Single behaviours

TEST(LineList, TheCheckerCatchesBrokenLists) {
    // The other tests rely on the checker, so it has to be seen failing. Each damage is undone
    // before the next, so a result has one cause and the list is whole again when it is freed.
    LineList list = nullptr;
    for (const char* t : {"a", "b", "c"}) InsertLine(&list, GetLastLine(list), t, 0, 1);
    ASSERT_EQ(CheckLineList(list), "");
    TextLine* last = list->prev;
    list->prev = list->next; // the first line's prev must be the last line
    EXPECT_NE(CheckLineList(list), "");
    list->prev = last;
    // The block now claims one line fewer than it holds.
    --list->block->used;
    EXPECT_NE(CheckLineList(list), "");
    ++list->block->used;
    last->prev = list; // a broken prev link
    EXPECT_NE(CheckLineList(list), "");
    last->prev = list->next;
    EXPECT_EQ(CheckLineList(list), "");
    FreeLineList(&list);
}

TEST(LineList, EmptyListInsertMakesASelfLinkedLine) {
    LineList list = nullptr;
    TextLine* line = InsertLine(&list, nullptr, "x", 0, 1);
    ASSERT_EQ(list, line);
    // With one line, first and last are the same, so prev points to the line itself.
    EXPECT_EQ(line->prev, line);
    EXPECT_EQ(line->next, nullptr);
    // The length is the capacity with the terminator: one character plus one.
    EXPECT_EQ(line->length, 2);
    EXPECT_EQ(DeleteLine(&list, line), nullptr);
    EXPECT_EQ(list, nullptr);
}

// Walking forward from the first line's block reaches all blocks here, as the lines were appended
// in order and the first one lies in the first block.
TEST(LineList, TextBlocksAreAllOfTheDefaultSize) {
    LineList list = nullptr;
    std::string text(1000, 'x');
    TextLine* last = nullptr;
    for (int i = 0; i < 100; ++i) last = InsertLine(&list, last, text.c_str(), 0, 1);
    int blocks = 0;
    for (LineBlock* b = list->block; b; b = b->next) {
        EXPECT_EQ(b->size, kLineBlockSize);
        ++blocks;
    }
    // Each block holds as many whole nodes as fit in its node area.
    int perBlock = (kLineBlockSize - kBlockHeaderSize) / LineNodeSize(1001);
    // Division rounded up: if 30 nodes fitted a block, (100 + 29) / 30 would give 4 blocks.
    EXPECT_EQ(blocks, (100 + perBlock - 1) / perBlock);
    EXPECT_EQ(CheckLineList(list), "");
    FreeLineList(&list);
}

TEST(LineList, LargestPayloadFollowsTheRealHeaderSizes) {
    LineList list = nullptr;
    // One less than the payload, which leaves room for the terminator. The line then fills a block
    // exactly and free drops to 0.
    std::string largest(static_cast<std::size_t>(kMaxLinePayload - 1), 'x');
    TextLine* line = InsertLine(&list, nullptr, largest.c_str(), 0, 1);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->block->free, 0);
    EXPECT_EQ(std::strlen(GetLineText(line)), largest.size());
    std::string tooLong = largest + "x";
    // One character more does not fit even an empty block, so the insert is refused and the list
    // keeps its single line.
    EXPECT_EQ(InsertLine(&list, line, tooLong.c_str(), 0, 1), nullptr);
    EXPECT_EQ(CountLines(list), 1);
    EXPECT_EQ(kMaxLinePayload, kLineBlockSize - kBlockHeaderSize - kLineHeaderSize);
    FreeLineList(&list);
}

// Tests both sides of the count k: k slots with the header reach the block size, and k - 1 slots
// do not. A k of 1 has no smaller count to try.
TEST(LineList, FixedBlocksHoldTheSmallestSlotCountThatReachesTheBlockSize) {
    for (std::uint16_t size : {1, 8, 24, 100, 333, 4000, 20000, 40000}) {
        std::int32_t slot = LineNodeSize(size);
        std::int32_t k = FixedSlotCount(size);
        // A block's slot map has a limited number of bits, so k may not exceed this bound.
        EXPECT_LE(k, kMaxFixedSlots);
        EXPECT_GE(kBlockHeaderSize + k * slot, kLineBlockSize) << size;
        if (k > 1) {
            EXPECT_LT(kBlockHeaderSize + (k - 1) * slot, kLineBlockSize) << size;
        }
        LineList list = nullptr;
        std::vector<char> record(size, 'r');
        // Runs to k inclusive and so inserts k + 1 records: the first block is full and one record
        // lies in the second.
        for (std::int32_t i = 0; i <= k; ++i)
            ASSERT_NE(InsertLine(&list, GetLastLine(list), record.data(), size, 1), nullptr);
        EXPECT_EQ(list->block->size, kBlockHeaderSize + k * slot);
        ASSERT_NE(list->block->next, nullptr); // the k+1st record opened a second block
        EXPECT_EQ(list->block->next->size, list->block->size);
        EXPECT_EQ(list->block->free, 0);
        EXPECT_EQ(CheckLineList(list), "");
        FreeLineList(&list);
    }
}

TEST(LineList, AFreedSlotIsTheFirstReused) {
    struct Record {
        double x, y;
        int id;
    };
    LineList list = nullptr;
    std::vector<TextLine*> lines;
    for (int i = 0; i < 5; ++i) {
        Record r{1.0 * i, 2.0 * i, i};
        lines.push_back(InsertLine(&list, GetLastLine(list), &r, sizeof r, 1));
    }
    // Slot 3 is freed before slot 1, so the test can tell the lowest free slot from the one freed
    // last.
    DeleteLine(&list, lines[3]);
    DeleteLine(&list, lines[1]);
    Record r{9, 9, 9};
    // The slot decides only where the record lies in memory. In the list's order it is still the
    // last line, as the links say.
    TextLine* reused = InsertLine(&list, GetLastLine(list), &r, sizeof r, 1);
    EXPECT_EQ(reused, lines[1]); // the lowest free slot
    reused = InsertLine(&list, GetLastLine(list), &r, sizeof r, 1);
    EXPECT_EQ(reused, lines[3]);
    // The payload must be aligned to 8 bytes, because callers read the doubles of a record through
    // a cast pointer.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(GetLineText(reused)) % 8, 0u);
    EXPECT_EQ(CheckLineList(list), "");
    // A record of another size would overrun the slots: refused.
    char other[40] = {};
    // The first record fixed the element size for the whole list. Both another size and plain
    // text, passed as size 0, are turned down without a change.
    EXPECT_EQ(InsertLine(&list, list, other, sizeof other, 1), nullptr);
    EXPECT_EQ(InsertLine(&list, list, "text", 0, 1), nullptr);
    EXPECT_EQ(CheckLineList(list), "");
    // Records replace in place.
    Record changed{7, 7, 7};
    // Equal sizes fit the same slot, so the node and any pointer to it stay valid.
    EXPECT_EQ(ReplaceLineText(&list, list, &changed, sizeof changed), list);
    EXPECT_EQ(reinterpret_cast<Record*>(GetLineText(list))->id, 7);
    FreeLineList(&list);
}

// Takes a start line, a number of steps and a direction. Going past either end gives null, not the
// nearest line.
TEST(LineList, StepLinesStopsAtBothEnds) {
    LineList list = nullptr;
    for (const char* t : {"a", "b", "c"}) InsertLine(&list, GetLastLine(list), t, 0, 1);
    TextLine* last = GetLastLine(list);
    EXPECT_EQ(StepLines(list, list, 2, 1), last);
    EXPECT_EQ(StepLines(list, list, 3, 1), nullptr);
    EXPECT_EQ(StepLines(list, last, 2, -1), list);
    // The first line's prev is the last line, so a step back from the first must stop there
    // instead of wrapping round to the end.
    EXPECT_EQ(StepLines(list, list, 1, -1), nullptr);
    // With no steps to take the line itself comes back, whatever the direction.
    EXPECT_EQ(StepLines(list, last, 0, 7), last);
    EXPECT_EQ(StepLines(list, last, 1, 2), nullptr);
    EXPECT_EQ(StepLines(nullptr, last, 1, 1), nullptr);
    FreeLineList(&list);
}

TEST(LineList, CountsBeyond32767Lines) {
    LineList list = nullptr;
    TextLine* last = nullptr;
    // 40000 lines exceed the largest 16-bit signed number, so a count or step number kept in 16
    // bits would fail here.
    for (int i = 0; i < 40000; ++i) last = InsertLine(&list, last, "SS", 0, 1);
    EXPECT_EQ(CountLines(list), 40000);
    EXPECT_EQ(StepLines(list, list, 39999, 1), last);
    EXPECT_EQ(StepLines(list, last, 39999, -1), list);
    FreeLineList(&list);
}

// Each operation has to turn down a null line, list or source with a null result.
TEST(LineList, NullArgumentsChangeNothing) {
    LineList list = nullptr;
    EXPECT_EQ(InsertLine(nullptr, nullptr, "x", 0, 1), nullptr);
    EXPECT_EQ(DeleteLine(&list, nullptr), nullptr);
    EXPECT_EQ(DeleteLineRange(&list, nullptr, nullptr), nullptr);
    EXPECT_EQ(CopyLineRange(nullptr, nullptr), nullptr);
    EXPECT_EQ(CutLineRange(&list, nullptr, nullptr), nullptr);
    EXPECT_EQ(PasteLines(&list, nullptr, nullptr, 1), nullptr);
    EXPECT_EQ(ReplaceLineText(&list, nullptr, "x", 0), nullptr);
    EXPECT_EQ(DetachLineRange(&list, nullptr, nullptr), nullptr);
    EXPECT_EQ(AttachLineRange(&list, nullptr, nullptr, 1), nullptr);
    EXPECT_EQ(GetLineText(static_cast<TextLine*>(nullptr)), nullptr);
    EXPECT_EQ(GetLastLine(nullptr), nullptr);
    EXPECT_EQ(CountLines(nullptr), 0);
    // Freeing an empty list and freeing through a null pointer must both be accepted.
    FreeLineList(&list);
    FreeLineList(nullptr);
}

TEST(LineList, DetachRefusesTheWholeList) {
    LineList list = nullptr;
    for (const char* t : {"a", "b"}) InsertLine(&list, GetLastLine(list), t, 0, 1);
    // Detached lines stay in the list's blocks, and the blocks are reached through the lines that
    // remain. So at least one line has to be left.
    EXPECT_EQ(DetachLineRange(&list, list, GetLastLine(list)), nullptr);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"a", "b"}));
    FreeLineList(&list);
}

TEST(LineList, PasteFromTheSameListIsRefused) {
    LineList list = nullptr;
    for (const char* t : {"a", "b", "c"}) InsertLine(&list, GetLastLine(list), t, 0, 1);
    auto before = Snapshot(list);
    // The source is given by its second line, so the refusal must recognise any line of the list,
    // not only its head. Snapshot compares addresses as well as texts, which shows that no node
    // was replaced.
    EXPECT_EQ(PasteLines(&list, list, list->next, 1), nullptr);
    EXPECT_EQ(Snapshot(list), before);
    FreeLineList(&list);
}

// ---- Allocation failures: the list is unchanged node for node.

class AllocationFailures : public ::testing::Test {
protected:
    // Both lists are built before any limit is set. The source of 20 lines takes three blocks,
    // with 8, 8 and 4 lines.
    void SetUp() override {
        // Lines of 4000 bytes: a block takes 8, so 12 lines fill one block and half of another.
        for (int i = 0; i < 12; ++i) {
            std::string text(4000, static_cast<char>('a' + i));
            InsertLine(&list, GetLastLine(list), text.c_str(), 0, 1);
        }
        for (int i = 0; i < 20; ++i) {
            std::string text(4000, static_cast<char>('A' + i));
            InsertLine(&source, GetLastLine(source), text.c_str(), 0, 1);
        }
    }
    void TearDown() override {
        // The limit applies to the whole process, so it is lifted here even if a test stopped
        // early; otherwise later tests would run out of memory.
        platform::SetGlobalAllocLimit(-1);
        FreeLineList(&list);
        FreeLineList(&source);
    }
    LineList list = nullptr;
    LineList source = nullptr;
};

TEST_F(AllocationFailures, InsertNeedingANewBlock) {
    // Fill the second block so the next insert needs a third.
    while (GetLastLine(list)->block->free >= LineNodeSize(4001))
        InsertLine(&list, GetLastLine(list), std::string(4000, 'z').c_str(), 0, 1);
    auto before = Snapshot(list);
    // The limit is the number of allocations that may still succeed; with 0 the next one fails.
    platform::SetGlobalAllocLimit(0);
    // Inserting before the first line would move the list pointer, so this also shows that the
    // pointer is changed only once the node exists.
    EXPECT_EQ(InsertLine(&list, list, std::string(4000, 'n').c_str(), 0, -1), nullptr);
    EXPECT_EQ(Snapshot(list), before);
    EXPECT_EQ(CheckLineList(list), "");
    // An empty list stays empty.
    LineList empty = nullptr;
    // Even the first line needs a block, so the insert fails and the pointer stays null.
    EXPECT_EQ(InsertLine(&empty, nullptr, "x", 0, 1), nullptr);
    EXPECT_EQ(empty, nullptr);
}

TEST_F(AllocationFailures, CopyFreesItsPartialCopy) {
    // The copy of 12 lines needs two blocks. With 0 it fails at once, with 1 after eight lines
    // have been copied, and with 2 it succeeds.
    for (long allowed = 0; allowed < 2; ++allowed) {
        platform::SetGlobalAllocLimit(allowed);
        EXPECT_EQ(CopyLineRange(list, GetLastLine(list)), nullptr) << allowed;
    }
    platform::SetGlobalAllocLimit(2);
    LineList copy = CopyLineRange(list, GetLastLine(list));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Texts(copy), Texts(list));
    FreeLineList(&copy);
}

TEST_F(AllocationFailures, CutLeavesTheListAsItWas) {
    auto before = Snapshot(list);
    for (long allowed = 0; allowed < 2; ++allowed) {
        platform::SetGlobalAllocLimit(allowed);
        // The ten middle lines need two blocks for their copy, so both limits fail. Nothing may
        // leave the list until that copy is complete.
        EXPECT_EQ(CutLineRange(&list, list->next, GetLastLine(list)->prev), nullptr) << allowed;
        EXPECT_EQ(Snapshot(list), before);
        EXPECT_EQ(CheckLineList(list), "");
    }
}

TEST_F(AllocationFailures, PasteRemovesWhatItInsertedAndReturnsAt) {
    auto before = Snapshot(list);
    // 20 pasted lines need three more blocks; any of them may fail.
    for (long allowed = 0; allowed < 3; ++allowed) {
        // Both sides are tried, since the lines to take out again lie after the anchor in one case
        // and before it in the other.
        for (int where : {1, -1}) {
            platform::SetGlobalAllocLimit(allowed);
            TextLine* at = list->next->next;
            // A failed paste returns the anchor, not null, so a caller must compare the result
            // with the line it passed.
            EXPECT_EQ(PasteLines(&list, at, source, where), at);
            platform::SetGlobalAllocLimit(-1);
            EXPECT_EQ(Snapshot(list), before) << allowed << " " << where;
            EXPECT_EQ(CheckLineList(list), "");
        }
    }
    // Into an empty list: the list ends empty again.
    LineList empty = nullptr;
    // One block takes eight of the 20 lines before the next allocation fails, so there is a
    // partial paste to undo.
    platform::SetGlobalAllocLimit(1);
    EXPECT_EQ(PasteLines(&empty, nullptr, source, 1), nullptr);
    EXPECT_EQ(empty, nullptr);
}

TEST_F(AllocationFailures, ReplaceKeepsTheOldLine) {
    while (GetLastLine(list)->block->free >= LineNodeSize(4001))
        InsertLine(&list, GetLastLine(list), std::string(4000, 'z').c_str(), 0, 1);
    // The last block is full by now, so a longer text cannot find room without a new allocation.
    auto before = Snapshot(list);
    platform::SetGlobalAllocLimit(0);
    std::string longer(5000, 'L');
    // 5000 characters exceed the old capacity of 4001, so a new node is needed. When it cannot be
    // had, the old line is returned with its text.
    EXPECT_EQ(ReplaceLineText(&list, list->next, longer.c_str(), 0), list->next);
    EXPECT_EQ(Snapshot(list), before);
}

} // namespace
