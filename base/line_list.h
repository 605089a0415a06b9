// Line lists: doubly linked lists of text lines or fixed-size records living in large zero-filled
// pool blocks owned by the list. Lines are never allocated one by one; a list grows block by block
// and its blocks are freed together, when the whole list goes.
//
// The first line's prev points to the LAST line (the last line is found in one step); the last
// line's next is null. A list is either a text list (every insert passes fixedSize 0) or a
// fixed-size list (every insert passes the same record size).
#pragma once

#include <cstddef>
#include <cstdint>

struct LineBlock;

// One node; the payload (text with its terminator, or a record) follows the header directly.
struct TextLine {
    TextLine* prev;
    TextLine* next;
    LineBlock* block;
    std::uint16_t length; // payload capacity in bytes
    std::uint16_t
        spare; // zero when inserted; free for the list's user (the data grid's record flags)
};

// One pool block; the blocks of a list form their own chain (first.prev = last, last.next = null).
struct LineBlock {
    LineBlock* prev;
    LineBlock* next;
    std::int32_t size;           // total bytes, this header included
    std::int32_t free;           // bytes still available
    std::uint16_t elementSize;   // 0 for a text list, else the record size of every node
    std::uint16_t used;          // live nodes
    std::uint8_t slotMap[256];   // fixed-size lists: bit j of byte i is slot 8i + j
    std::int32_t detachedChains; // first block only: chains detached and not attached back
};

// A list is the pointer to its first line; null means empty.
using LineList = TextLine*;

constexpr std::int32_t kLineBlockSize = 32768;
constexpr std::int32_t kLineHeaderSize = static_cast<std::int32_t>(sizeof(TextLine));
constexpr std::int32_t kBlockHeaderSize = static_cast<std::int32_t>(sizeof(LineBlock));
constexpr std::int32_t kMaxFixedSlots = 2048;
// Nodes start on 8-byte boundaries, so every node takes its size rounded up to 8.
constexpr std::int32_t kNodeAlignment = 8;
// The longest payload a text block holds: the block less its header and one node header.
constexpr std::int32_t kMaxLinePayload = kLineBlockSize - kBlockHeaderSize - kLineHeaderSize;

// Bytes one node of a payload of this length occupies.
std::int32_t LineNodeSize(std::int32_t payloadLength);
// Slots per block of a fixed-size list of this record size: the smallest count whose slots and
// block header reach kLineBlockSize, at most kMaxFixedSlots.
std::int32_t FixedSlotCount(std::uint16_t recordSize);

// where: 1 inserts after at, any other value before it. A null data stores the empty text (or a
// zero record). With an empty list the line becomes the only line; with a null at in a non-empty
// list it goes after the last line (where 1) or before the first. Null when no block could be
// allocated, the payload exceeds a block, or the record size differs from the list's (the list
// is then unchanged).
TextLine* InsertLine(LineList* list, TextLine* at, const void* data, std::uint16_t fixedSize,
                     int where);
// Returns the line that followed, or the previous one when the last line went, or null when the
// list became empty (all its blocks are then freed).
TextLine* DeleteLine(LineList* list, TextLine* line);
// Deletes first..last; the whole list frees all blocks at once. Returns the new first line.
TextLine* DeleteLineRange(LineList* list, TextLine* first, TextLine* last);
void FreeLineList(LineList* list);
// A new text list holding copies of first..last; null when memory runs out.
TextLine* CopyLineRange(TextLine* first, TextLine* last);
// Moves first..last into a new list (the whole list is handed over as it is); null when memory
// runs out, the old list then unchanged.
TextLine* CutLineRange(LineList* list, TextLine* first, TextLine* last);
// Inserts copies of source and every line after it. source must belong to another list (null and
// no change otherwise). When memory runs out midway, the copies are deleted again and at is
// returned.
TextLine* PasteLines(LineList* list, TextLine* at, TextLine* source, int where);
// Writes the data into the line when it fits its capacity, else replaces the line by a new one
// after it. Returns the line holding the data (the old line, unchanged, when memory runs out).
TextLine* ReplaceLineText(LineList* list, TextLine* line, const void* data,
                          std::uint16_t fixedSize);
// Unlinks first..last into a chain (first.prev = last, last.next = null) that stays in the list's
// blocks; it must be attached back (or freed with the whole list) before the list's last line is
// deleted. Null for the whole list or a null argument.
TextLine* DetachLineRange(LineList* list, TextLine* first, TextLine* last);
// Links a detached chain of the same list back in, after at (where 1) or before it.
TextLine* AttachLineRange(LineList* list, TextLine* at, TextLine* chainFirst, int where);

std::int32_t CountLines(const TextLine* line);
char* GetLineText(TextLine* line);
const char* GetLineText(const TextLine* line);
TextLine* GetLastLine(TextLine* first);
// The line count steps away (direction 1 forwards, -1 backwards); null past either end.
TextLine* StepLines(TextLine* first, TextLine* line, std::int32_t count, int direction);
