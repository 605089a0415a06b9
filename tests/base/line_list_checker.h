// Checks every structural rule of a line list: the links, the first line's prev, the block chain,
// the per-block counts and the slot maps. Returns an empty string when all hold, else the first
// broken rule.
#pragma once

#include "base/line_list.h"

#include <bitset>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace testing_support {

// detachedInBlocks: nodes of chains detached from this list, which still count in its blocks.
inline std::string CheckLineList(LineList list,
                                 const std::vector<TextLine*>& detachedInBlocks = {}) {
    if (!list) return detachedInBlocks.empty() ? "" : "detached nodes but no list";
    // Lines: next links, prev links, the first line's prev is the last line.
    std::vector<TextLine*> lines;
    std::set<TextLine*> seen;
    for (TextLine* line = list; line; line = line->next) {
        if (!seen.insert(line).second) return "a cycle in the next links";
        lines.push_back(line);
        if (lines.size() > 10000000) return "runaway list";
    }
    if (list->prev != lines.back()) return "the first line's prev is not the last line";
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (lines[i]->prev != lines[i - 1]) return "prev link broken at line " + std::to_string(i);
    }
    if (CountLines(list) != static_cast<std::int32_t>(lines.size())) return "CountLines is wrong";
    // Blocks: their own chain, found from the first line's block.
    LineBlock* first = list->block;
    while (first->prev->next != nullptr) first = first->prev;
    std::vector<LineBlock*> blocks;
    for (LineBlock* b = first; b; b = b->next) {
        blocks.push_back(b);
        if (blocks.size() > 100000) return "runaway block chain";
    }
    if (first->prev != blocks.back()) return "the first block's prev is not the last block";
    for (std::size_t i = 1; i < blocks.size(); ++i) {
        if (blocks[i]->prev != blocks[i - 1]) return "block prev link broken";
        if (blocks[i]->elementSize != first->elementSize) return "mixed element sizes";
        if (first->elementSize != 0 && blocks[i]->size != first->size)
            return "fixed blocks differ in size";
        if (first->elementSize == 0 && blocks[i]->size != kLineBlockSize) return "text block size";
    }
    std::map<LineBlock*, std::vector<TextLine*>> byBlock;
    std::vector<TextLine*> all = lines;
    all.insert(all.end(), detachedInBlocks.begin(), detachedInBlocks.end());
    std::set<LineBlock*> known(blocks.begin(), blocks.end());
    for (TextLine* line : all) {
        if (!known.count(line->block)) return "a line outside the list's blocks";
        byBlock[line->block].push_back(line);
    }
    for (LineBlock* b : blocks) {
        const std::vector<TextLine*>& nodes = byBlock[b];
        if (b->used != nodes.size())
            return "used count " + std::to_string(b->used) + " != " + std::to_string(nodes.size());
        if (b->free < 0) return "negative free count";
        auto* start = reinterpret_cast<std::uint8_t*>(b) + kBlockHeaderSize;
        auto* end = reinterpret_cast<std::uint8_t*>(b) + b->size;
        if (b->elementSize == 0) {
            auto* tail = reinterpret_cast<std::uint8_t*>(b) + (b->size - b->free);
            for (TextLine* line : nodes) {
                auto* at = reinterpret_cast<std::uint8_t*>(line);
                if (at < start || at + LineNodeSize(line->length) > tail)
                    return "text node outside the used area";
                if (std::strlen(GetLineText(line)) >= line->length)
                    return "text not terminated in its capacity";
            }
        } else {
            std::int32_t slot = LineNodeSize(b->elementSize);
            std::int32_t slots = (b->size - kBlockHeaderSize) / slot;
            if (b->free != (slots - b->used) * slot) return "fixed free count";
            std::bitset<2048> expected;
            for (TextLine* line : nodes) {
                auto* at = reinterpret_cast<std::uint8_t*>(line);
                if (at < start || at + slot > end || (at - start) % slot != 0)
                    return "misplaced slot";
                if (line->length != b->elementSize) return "record length";
                expected.set(static_cast<std::size_t>((at - start) / slot));
            }
            for (int s = 0; s < 2048; ++s) {
                bool bit = (b->slotMap[s / 8] >> (s % 8)) & 1;
                if (bit != expected.test(s)) return "slot map bit " + std::to_string(s);
            }
        }
    }
    return "";
}

// The texts of a list in order.
inline std::vector<std::string> Texts(TextLine* line) {
    std::vector<std::string> out;
    for (; line; line = line->next) out.emplace_back(GetLineText(line));
    return out;
}

// Node addresses and texts, to compare a list node for node.
inline std::vector<std::pair<TextLine*, std::string>> Snapshot(TextLine* line) {
    std::vector<std::pair<TextLine*, std::string>> out;
    for (; line; line = line->next) out.emplace_back(line, GetLineText(line));
    return out;
}

} // namespace testing_support
