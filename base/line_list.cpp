/*
 * Builds the lists by carving nodes out of pool blocks and linking them by hand. InsertLine takes
 * space through AllocateNode and links it; DeleteLine unlinks the node and gives it back through
 * ReleaseNode; the range functions build on these two or relink whole chains. Each node points to
 * its block, and the blocks are chained too, so the first line alone leads to all the memory of a
 * list. Functions that can change the first line write through the LineList pointer, so callers
 * must pass the variable that owns the list.
 */
#include "base/line_list.h"

#include "base/zeroed_memory.h"

#include <cassert>
#include <cstring>

namespace {

std::uint8_t* NodeArea(LineBlock* block) {
    return reinterpret_cast<std::uint8_t*>(block) + kBlockHeaderSize;
}

std::int32_t SlotSize(std::uint16_t recordSize) {
    return LineNodeSize(recordSize);
}

// The first block is the one whose prev has a null next, since that prev is the last block. A lone
// block is its own prev and stops the loop at once.
LineBlock* FirstBlockOf(LineBlock* block) {
    while (block->prev->next != nullptr) block = block->prev;
    return block;
}

LineBlock* FirstBlock(LineList list) {
    return list ? FirstBlockOf(list->block) : nullptr;
}

void FreeBlocks(LineBlock* first) {
    while (first) {
        LineBlock* next = first->next;
        FreeMemory(&first);
        first = next;
    }
}

// Takes a node of the given size from a block that has room, or from a new block.
TextLine* AllocateNode(LineList list, std::int32_t length, std::uint16_t fixedSize) {
    LineBlock* first = FirstBlock(list);
    std::int32_t nodeSize = LineNodeSize(length);
    for (LineBlock* b = first; b; b = b->next) {
        if (b->free < nodeSize) continue;
        std::uint8_t* node = nullptr;
        if (b->elementSize == 0) {
            // Text nodes are packed in order, so the next one starts right after the bytes handed
            // out so far, size - free.
            node = reinterpret_cast<std::uint8_t*>(b) + (b->size - b->free);
        } else {
            // Finds the lowest clear bit: with slotMap bytes 0xFF, 0x03 it is byte 1, bit 2, slot
            // 10. The free check above guarantees that a clear bit exists, so the scan needs no
            // bound.
            std::int32_t byte = 0;
            while (b->slotMap[byte] == 0xFF) ++byte;
            std::int32_t bit = 0;
            while (b->slotMap[byte] & (1u << bit)) ++bit;
            std::int32_t slot = byte * 8 + bit;
            b->slotMap[byte] = static_cast<std::uint8_t>(b->slotMap[byte] | (1u << bit));
            node = NodeArea(b) + static_cast<std::size_t>(slot) * nodeSize;
        }
        b->free -= nodeSize;
        ++b->used;
        auto* line = reinterpret_cast<TextLine*>(node);
        line->block = b;
        return line;
    }
    // Later blocks copy the size of the first, so a fixed-size list has the same slot count in
    // each block.
    std::int32_t size = kLineBlockSize;
    if (first)
        size = first->size;
    else if (fixedSize != 0)
        size = kBlockHeaderSize + FixedSlotCount(fixedSize) * nodeSize;
    auto* block = static_cast<LineBlock*>(AllocZeroed(size));
    if (!block) return nullptr;
    block->size = size;
    // The first node is already taken out of free here, and its slot is marked below.
    block->free = size - kBlockHeaderSize - nodeSize;
    block->elementSize = fixedSize;
    block->used = 1;
    if (fixedSize != 0) block->slotMap[0] = 0x01;
    if (first) {
        LineBlock* last = first->prev;
        block->prev = last;
        last->next = block;
        first->prev = block;
    } else {
        // A lone block must point to itself, as FirstBlockOf follows prev without a null test.
        block->prev = block;
    }
    auto* line = reinterpret_cast<TextLine*>(NodeArea(block));
    line->block = block;
    return line;
}

// The line must not be the only one, because the first case reads line->next; DeleteLine handles
// the single line beforehand.
void Unlink(LineList* list, TextLine* line) {
    TextLine* first = *list;
    if (line == first) {
        // The new first line inherits the link to the last line.
        line->next->prev = line->prev;
        *list = line->next;
    } else if (!line->next) {
        line->prev->next = nullptr;
        first->prev = line->prev;
    } else {
        line->prev->next = line->next;
        line->next->prev = line->prev;
    }
}

// Returns a node's space to its block (fixed lists reuse slots; text space is never reused).
void ReleaseNode(TextLine* line) {
    LineBlock* b = line->block;
    // The size comes from the stored capacity, which ReplaceLineText leaves alone when it writes
    // shorter text. It therefore still matches the space taken at insertion.
    std::int32_t nodeSize = LineNodeSize(line->length);
    --b->used;
    if (b->elementSize != 0) {
        std::int32_t slot = static_cast<std::int32_t>(
            (reinterpret_cast<std::uint8_t*>(line) - NodeArea(b)) / nodeSize);
        b->free += nodeSize;
        // Slot 10 clears bit 2 of byte 1, and AllocateNode can hand it out again.
        b->slotMap[slot / 8] =
            static_cast<std::uint8_t>(b->slotMap[slot / 8] & ~(1u << (slot % 8)));
    }
    std::memset(line, 0, static_cast<std::size_t>(nodeSize));
}

// Compares blocks instead of walking the lines, so a chain detached from the list still counts as
// belonging to it.
bool IsInList(LineList list, const TextLine* line) {
    if (!list) return false;
    for (LineBlock* b = FirstBlock(list); b; b = b->next) {
        if (line->block == b) return true;
    }
    return false;
}

void FreeWholeList(LineList* list) {
    // Detached lines live in these same blocks, and deleting the last linked line would free them
    // while the caller still holds the chain.
    assert(FirstBlock(*list)->detachedChains == 0 &&
           "a detached chain would be freed with its list");
    FreeBlocks(FirstBlock(*list));
    *list = nullptr;
}

} // namespace

std::int32_t LineNodeSize(std::int32_t payloadLength) {
    std::int32_t size = kLineHeaderSize + payloadLength;
    // With a 32-byte header, a payload of 6 gives 38, rounded up to 40.
    return (size + kNodeAlignment - 1) / kNodeAlignment * kNodeAlignment;
}

std::int32_t FixedSlotCount(std::uint16_t recordSize) {
    std::int32_t slot = SlotSize(recordSize);
    // Rounding up lets a block slightly exceed kLineBlockSize: with a 288-byte block header and
    // 48-byte slots, 32480 / 48 gives 677 slots and a block of 32784 bytes.
    std::int32_t k = (kLineBlockSize - kBlockHeaderSize + slot - 1) / slot;
    if (k < 1) k = 1;
    // The cap equals the 256 * 8 bits of slotMap.
    return k > kMaxFixedSlots ? kMaxFixedSlots : k;
}

TextLine* InsertLine(LineList* list, TextLine* at, const void* data, std::uint16_t fixedSize,
                     int where) {
    if (!list) return nullptr;
    std::int32_t length = 0;
    if (fixedSize == 0) {
        std::size_t textLength = data ? std::strlen(static_cast<const char*>(data)) : 0;
        // The length is checked before it is narrowed, with the terminator counted.
        if (textLength + 1 > static_cast<std::size_t>(kMaxLinePayload)) return nullptr;
        length = static_cast<std::int32_t>(textLength + 1);
    } else {
        length = fixedSize;
    }
    // A record of another size than the list's would overrun its slot.
    if (*list && (*list)->block->elementSize != fixedSize) return nullptr;
    TextLine* line = AllocateNode(*list, length, fixedSize);
    if (!line) return nullptr;
    // The block pointer is kept aside because the clearing below wipes the node's header too.
    LineBlock* block = line->block;
    std::memset(line, 0, static_cast<std::size_t>(LineNodeSize(length)));
    line->block = block;
    line->length = static_cast<std::uint16_t>(length);
    if (data) std::memcpy(GetLineText(line), data, static_cast<std::size_t>(length));

    TextLine* first = *list;
    if (!first) {
        // A single line is its own last line.
        line->prev = line;
        line->next = nullptr;
        *list = line;
        return line;
    }
    if (!at) at = where == 1 ? first->prev : first;
    if (where == 1) {
        line->prev = at;
        line->next = at->next;
        // When the new line becomes the last, the first line's prev has to follow it.
        if (at->next)
            at->next->prev = line;
        else
            first->prev = line;
        at->next = line;
    } else {
        line->next = at;
        // Before the first line, this hands the link to the last line over to the new first line.
        // The last line's next must then stay null, hence the separate case below.
        line->prev = at->prev;
        if (at == first)
            *list = line;
        else
            at->prev->next = line;
        at->prev = line;
    }
    return line;
}

TextLine* DeleteLine(LineList* list, TextLine* line) {
    if (!list || !*list || !line) return nullptr;
    if (line == *list && !line->next) {
        FreeWholeList(list);
        return nullptr;
    }
    // Chosen before the release, which zeroes the node and its links.
    TextLine* result = line->next ? line->next : line->prev;
    Unlink(list, line);
    ReleaseNode(line);
    return result;
}

TextLine* DeleteLineRange(LineList* list, TextLine* first, TextLine* last) {
    if (!list || !*list || !first || !last) return list ? *list : nullptr;
    if (first == *list && last == (*list)->prev) {
        FreeWholeList(list);
        return nullptr;
    }
    TextLine* line = first;
    while (line) {
        // The successor is read first because DeleteLine clears the node.
        TextLine* next = line == last ? nullptr : line->next;
        DeleteLine(list, line);
        line = next;
    }
    return *list;
}

void FreeLineList(LineList* list) {
    if (!list || !*list) return;
    // Unlike FreeWholeList, this does not check for detached chains; they are freed along with the
    // list.
    FreeBlocks(FirstBlock(*list));
    *list = nullptr;
}

TextLine* CopyLineRange(TextLine* first, TextLine* last) {
    if (!first || !last) return nullptr;
    LineList copy = nullptr;
    TextLine* previous = nullptr;
    for (TextLine* line = first; line; line = line == last ? nullptr : line->next) {
        // Size 0 makes this a text copy that ends at the terminator, so it suits text lists only.
        // A copy's capacity is its text length plus one, even if the source line had more room.
        previous = InsertLine(&copy, previous, GetLineText(line), 0, 1);
        if (!previous) {
            FreeLineList(&copy);
            return nullptr;
        }
    }
    return copy;
}

TextLine* CutLineRange(LineList* list, TextLine* first, TextLine* last) {
    if (!list || !*list || !first || !last) return nullptr;
    if (first == *list && last == (*list)->prev) {
        TextLine* whole = *list;
        *list = nullptr;
        return whole;
    }
    // Copying comes first so that a failed allocation leaves the list untouched. The returned
    // lines are new nodes, and pointers into the old range are no longer valid.
    TextLine* copy = CopyLineRange(first, last);
    if (!copy) return nullptr;
    DeleteLineRange(list, first, last);
    return copy;
}

TextLine* PasteLines(LineList* list, TextLine* at, TextLine* source, int where) {
    // Pasting a list after its own last line would keep walking into the fresh copies and never
    // end.
    if (!list || !source || IsInList(*list, source)) return nullptr;
    // In an empty list there is no line to stay in front of, so the copies are appended one after
    // another to keep their order. Here only -1 means before, whereas InsertLine takes any value
    // but 1 that way.
    bool before = where == -1 && *list;
    TextLine* firstInserted = nullptr;
    TextLine* lastInserted = nullptr;
    TextLine* previous = at;
    for (TextLine* line = source; line; line = line->next) {
        // Inserting each copy in front of the same line keeps the order: a, b before X gives a X,
        // then a b X.
        TextLine* copy = before ? InsertLine(list, at, GetLineText(line), 0, -1)
                                : InsertLine(list, previous, GetLineText(line), 0, 1);
        if (!copy) {
            if (firstInserted) DeleteLineRange(list, firstInserted, lastInserted);
            return at;
        }
        if (!firstInserted) firstInserted = copy;
        lastInserted = copy;
        previous = copy;
    }
    return firstInserted;
}

TextLine* ReplaceLineText(LineList* list, TextLine* line, const void* data,
                          std::uint16_t fixedSize) {
    if (!list || !*list || !line) return nullptr;
    if (fixedSize == 0) {
        const char* text = data ? static_cast<const char*>(data) : "";
        std::size_t textLength = std::strlen(text);
        // Strictly less leaves room for the terminator: a capacity of 6 takes up to 5 characters.
        // The capacity itself is not reduced, so longer text can fit again later.
        if (textLength < line->length) {
            std::memcpy(GetLineText(line), text, textLength + 1);
            return line;
        }
        data = text;
    } else if (line->length >= fixedSize) {
        if (data)
            std::memcpy(GetLineText(line), data, fixedSize);
        else
            std::memset(GetLineText(line), 0, fixedSize);
        return line;
    }
    // Inserting before deleting keeps the old line if memory runs out, and keeps a one-line list
    // from being emptied and its blocks freed in between.
    TextLine* replacement = InsertLine(list, line, data, fixedSize, 1);
    if (!replacement) return line;
    DeleteLine(list, line);
    return replacement;
}

TextLine* DetachLineRange(LineList* list, TextLine* first, TextLine* last) {
    if (!list || !*list || !first || !last) return nullptr;
    TextLine* head = *list;
    // An empty list is a null pointer and could no longer reach the blocks that hold the chain.
    if (first == head && last == head->prev) return nullptr;
    TextLine* after = last->next;
    if (first == head) {
        after->prev = head->prev;
        *list = after;
    } else if (!after) {
        first->prev->next = nullptr;
        head->prev = first->prev;
    } else {
        first->prev->next = after;
        after->prev = first->prev;
    }
    // The chain takes the same shape as a list, which lets AttachLineRange find its last line
    // through prev.
    first->prev = last;
    last->next = nullptr;
    // The nodes still count as used in their blocks; this counter is what FreeWholeList checks.
    ++FirstBlock(*list)->detachedChains;
    return first;
}

TextLine* AttachLineRange(LineList* list, TextLine* at, TextLine* chainFirst, int where) {
    if (!list || !*list || !at || !chainFirst) return nullptr;
    // Must be read before the linking below overwrites chainFirst->prev.
    TextLine* chainLast = chainFirst->prev;
    TextLine* head = *list;
    if (where == 1) {
        chainLast->next = at->next;
        if (at->next)
            at->next->prev = chainLast;
        else
            head->prev = chainLast;
        chainFirst->prev = at;
        at->next = chainFirst;
    } else {
        chainLast->next = at;
        // If at is the first line, its prev is the list's last line, so the chain's first line
        // becomes a proper list head.
        chainFirst->prev = at->prev;
        if (at == head)
            *list = chainFirst;
        else
            at->prev->next = chainFirst;
        at->prev = chainLast;
    }
    LineBlock* first = FirstBlock(*list);
    if (first->detachedChains > 0) --first->detachedChains;
    return chainFirst;
}

// Counts from the given line to the end, so the total needs the first line.
std::int32_t CountLines(const TextLine* line) {
    std::int32_t count = 0;
    for (; line; line = line->next) ++count;
    return count;
}

char* GetLineText(TextLine* line) {
    return line ? reinterpret_cast<char*>(line) + kLineHeaderSize : nullptr;
}

const char* GetLineText(const TextLine* line) {
    return line ? reinterpret_cast<const char*>(line) + kLineHeaderSize : nullptr;
}

TextLine* GetLastLine(TextLine* first) {
    return first ? first->prev : nullptr;
}

TextLine* StepLines(TextLine* first, TextLine* line, std::int32_t count, int direction) {
    if (count <= 0) return line;
    if (!first || !line || (direction != 1 && direction != -1)) return nullptr;
    for (std::int32_t i = 0; i < count; ++i) {
        if (direction == 1) {
            line = line->next;
            if (!line) return nullptr;
        } else {
            // The first line's prev is the last line, so without this test a backward walk would
            // wrap around to the end.
            if (line == first) return nullptr;
            line = line->prev;
        }
    }
    return line;
}
