#include "base/lzari_compressor.h"

#include "base/paths.h"
#include "base/safe_save.h"
#include "base/text_files.h"
#include "base/zeroed_memory.h"

#include <bit>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

constexpr int kRingSize = 4096;                         // N
constexpr int kLookAhead = 60;                          // F
constexpr int kThreshold = 2;                           // matches this long or shorter are literals
constexpr int kNil = kRingSize;                         // "no node" in the trees
constexpr int kSymbols = 256 - kThreshold + kLookAhead; // 314: bytes, then lengths 3 ... 60
constexpr std::uint32_t kQ1 = 1u << 15;
constexpr std::uint32_t kQ2 = 2 * kQ1;
constexpr std::uint32_t kQ3 = 3 * kQ1;
constexpr std::uint32_t kQ4 = 4 * kQ1;
constexpr std::uint32_t kMaxCumulative = kQ1 - 1;
constexpr int kCodeBits = 17;
constexpr std::size_t kIoBufferSize = 1 << 16;
// The expander reads up to 2 bytes past the stream's last coded bit (its 17-bit window); a
// stream is damaged when it ends before its last coded bit or goes on for more than 2 bytes
// after it.
constexpr std::uint64_t kReadAhead = 2;
constexpr std::uint64_t kTrailingBytes = 2;
// No symbol codes in less than 1/128 bit, so no stream expands to more than 1024 bytes per byte.
constexpr std::uint64_t kMaxExpansion = 1024;

// The work area of one call: ring buffer with its overrun copy, trees, models, coder state and the
// two stream buffers. It is one zero-filled block.
struct LzariWork {
    // The first kLookAhead - 1 bytes are repeated after the ring, so every string of the ring
    // lies in one piece; the padding lets comparisons read whole words.
    std::uint8_t ring[kRingSize + kLookAhead - 1 + 8];
    std::int32_t left[kRingSize + 1];
    std::int32_t right[kRingSize + 257]; // nodes N + 1 ... N + 256 are the roots, one per byte
    std::int32_t parent[kRingSize + 1];
    std::int32_t matchLength;
    std::int32_t matchDistance;
    // Symbols are ranked by falling frequency (rank 1 the most frequent); cumulative[i] is the
    // sum of the frequencies of the ranks after i, so cumulative[0] is the total.
    std::int32_t rankOf[kSymbols];
    std::int32_t symbolOf[kSymbols + 1];
    std::uint32_t frequency[kSymbols + 1];
    std::uint32_t cumulative[kSymbols + 1];
    std::uint32_t positionCumulative[kRingSize + 1];
    std::uint32_t low;
    std::uint32_t high;
    std::uint32_t value;
    std::uint32_t pendingBits;
    std::uint32_t bitBuffer;
    std::uint32_t bitMask;
    std::uint8_t inBuffer[kIoBufferSize];
    std::uint8_t outBuffer[kIoBufferSize];
};

LzariWork* NewWork() {
    return static_cast<LzariWork*>(AllocZeroed(static_cast<std::int32_t>(sizeof(LzariWork))));
}

// ---- byte sources and sinks -------------------------------------------------------------

struct MemorySource {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t position = 0;
    int Get() { return position < size ? data[position++] : -1; }
    bool Failed() const { return false; }
};

// Reads at most `left` bytes of an open file through the work area's input buffer.
struct FileSource {
    FILE* file;
    std::uint8_t* buffer;
    std::uint64_t left;
    std::size_t length = 0;
    std::size_t position = 0;
    bool error = false;
    int Get() {
        if (position == length) {
            if (left == 0) return -1;
            const std::size_t want =
                left < kIoBufferSize ? static_cast<std::size_t>(left) : kIoBufferSize;
            length = std::fread(buffer, 1, want, file);
            position = 0;
            // Less than the measured size: a read error, or the file changed under us.
            error = error || length < want;
            left = length < want ? 0 : left - length;
            if (length == 0) return -1;
        }
        return buffer[position++];
    }
    bool Failed() const { return error; }
};

struct VectorSink {
    std::vector<std::uint8_t>* out;
    bool Put(std::uint8_t byte) {
        try {
            out->push_back(byte);
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    }
    bool Flush() { return true; }
};

// Writes through the work area's output buffer into a safe save.
struct FileSink {
    SafeSave* save;
    std::uint8_t* buffer;
    std::size_t length = 0;
    bool Put(std::uint8_t byte) {
        buffer[length++] = byte;
        return length < kIoBufferSize || Flush();
    }
    bool Flush() {
        const bool ok = SafeSaveWrite(save, buffer, length);
        length = 0;
        return ok;
    }
};

// ---- models -----------------------------------------------------------------------------

void InitModels(LzariWork& w) {
    w.frequency[0] = 0;
    w.cumulative[kSymbols] = 0;
    for (int rank = kSymbols; rank >= 1; --rank) {
        const int symbol = rank - 1;
        w.rankOf[symbol] = rank;
        w.symbolOf[rank] = symbol;
        w.frequency[rank] = 1;
        w.cumulative[rank - 1] = w.cumulative[rank] + 1;
    }
    // Position i has the weight 10000 / (i + 201): near matches are the likely ones.
    w.positionCumulative[kRingSize] = 0;
    for (int i = kRingSize; i >= 1; --i)
        w.positionCumulative[i - 1] =
            w.positionCumulative[i] + 10000u / static_cast<std::uint32_t>(i + 200);
}

// Counts one more of the symbol at this rank, keeping the ranks sorted by frequency.
void UpdateModel(LzariWork& w, int rank) {
    if (w.cumulative[0] >= kMaxCumulative) {
        std::uint32_t sum = 0;
        for (int r = kSymbols; r >= 1; --r) {
            w.cumulative[r] = sum;
            w.frequency[r] = (w.frequency[r] + 1) >> 1;
            sum += w.frequency[r];
        }
        w.cumulative[0] = sum;
    }
    // The symbol moves to the first rank of its frequency, so one increment keeps the order.
    int first = rank;
    while (w.frequency[first] == w.frequency[first - 1]) --first;
    if (first < rank) {
        const int moving = w.symbolOf[rank];
        const int displaced = w.symbolOf[first];
        w.symbolOf[first] = moving;
        w.symbolOf[rank] = displaced;
        w.rankOf[moving] = first;
        w.rankOf[displaced] = rank;
    }
    ++w.frequency[first];
    for (int r = first - 1; r >= 0; --r) ++w.cumulative[r];
}

// Narrows [low, high) to the part [lowCum, highCum) of total.
void Narrow(LzariWork& w, std::uint32_t highCum, std::uint32_t lowCum, std::uint32_t total) {
    const std::uint64_t range = w.high - w.low;
    const std::uint32_t base = w.low;
    w.high = base + static_cast<std::uint32_t>(range * highCum / total);
    w.low = base + static_cast<std::uint32_t>(range * lowCum / total);
}

// The length of the common start of two look-ahead strings whose first bytes are equal, at most
// kLookAhead; compared eight bytes at a time.
int CommonLength(const std::uint8_t* a, const std::uint8_t* b) {
    for (int i = 1; i < kLookAhead; i += 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x != y) {
            const std::uint64_t differ = x ^ y;
            const int at =
                i + (std::endian::native == std::endian::little ? __builtin_ctzll(differ) / 8
                                                                : __builtin_clzll(differ) / 8);
            return at < kLookAhead ? at : kLookAhead;
        }
    }
    return kLookAhead;
}

// ---- encoder ----------------------------------------------------------------------------

template <typename Sink> struct Encoder {
    LzariWork& w;
    Sink& sink;
    bool failed = false;

    void PutBit(bool bit) {
        if (bit) w.bitBuffer |= w.bitMask;
        w.bitMask >>= 1;
        if (w.bitMask == 0) {
            if (!sink.Put(static_cast<std::uint8_t>(w.bitBuffer))) failed = true;
            w.bitBuffer = 0;
            w.bitMask = 0x80;
        }
    }
    // A decided bit, followed by the opposite of every bit left pending.
    void Emit(bool bit) {
        PutBit(bit);
        for (; w.pendingBits > 0; --w.pendingBits) PutBit(!bit);
    }
    void Normalize() {
        for (;;) {
            if (w.high <= kQ2) {
                Emit(false);
            } else if (w.low >= kQ2) {
                Emit(true);
                w.low -= kQ2;
                w.high -= kQ2;
            } else if (w.low >= kQ1 && w.high <= kQ3) {
                ++w.pendingBits;
                w.low -= kQ1;
                w.high -= kQ1;
            } else {
                break;
            }
            w.low <<= 1;
            w.high <<= 1;
        }
    }
    void EncodeSymbol(int symbol) {
        const int rank = w.rankOf[symbol];
        Narrow(w, w.cumulative[rank - 1], w.cumulative[rank], w.cumulative[0]);
        Normalize();
        UpdateModel(w, rank);
    }
    void EncodePosition(int position) {
        Narrow(w, w.positionCumulative[position], w.positionCumulative[position + 1],
               w.positionCumulative[0]);
        Normalize();
    }
    void Finish() {
        ++w.pendingBits;
        Emit(w.low >= kQ1);
        for (int i = 0; i < 7; ++i) PutBit(false);
    }

    // Inserts the string at r into its tree, noting the longest match (nearest among equals);
    // a string equal over the whole look-ahead replaces the older one.
    void InsertString(int r) {
        const std::uint8_t* key = &w.ring[r];
        int node = kRingSize + 1 + key[0];
        int compare = 1;
        w.right[r] = w.left[r] = kNil;
        w.matchLength = 0;
        for (;;) {
            std::int32_t* next = compare >= 0 ? &w.right[node] : &w.left[node];
            if (*next == kNil) {
                *next = r;
                w.parent[r] = node;
                return;
            }
            node = *next;
            const int i = CommonLength(key, &w.ring[node]);
            compare = i < kLookAhead ? key[i] - w.ring[node + i] : 0;
            if (i > kThreshold) {
                const int distance = (r - node) & (kRingSize - 1);
                if (i > w.matchLength) {
                    w.matchDistance = distance;
                    w.matchLength = i;
                    if (i >= kLookAhead) break;
                } else if (i == w.matchLength && distance < w.matchDistance) {
                    w.matchDistance = distance;
                }
            }
        }
        w.parent[r] = w.parent[node];
        w.left[r] = w.left[node];
        w.right[r] = w.right[node];
        w.parent[w.left[node]] = r;
        w.parent[w.right[node]] = r;
        ReplaceChild(node, r);
        w.parent[node] = kNil;
    }
    void ReplaceChild(int node, int by) {
        const int up = w.parent[node];
        if (w.right[up] == node)
            w.right[up] = by;
        else
            w.left[up] = by;
    }
    void DeleteString(int node) {
        if (w.parent[node] == kNil) return;
        int by;
        if (w.right[node] == kNil) {
            by = w.left[node];
        } else if (w.left[node] == kNil) {
            by = w.right[node];
        } else {
            // The largest string below the left child takes the node's place.
            by = w.left[node];
            if (w.right[by] != kNil) {
                do by = w.right[by];
                while (w.right[by] != kNil);
                w.right[w.parent[by]] = w.left[by];
                w.parent[w.left[by]] = w.parent[by];
                w.left[by] = w.left[node];
                w.parent[w.left[node]] = by;
            }
            w.right[by] = w.right[node];
            w.parent[w.right[node]] = by;
        }
        w.parent[by] = w.parent[node];
        ReplaceChild(node, by);
        w.parent[node] = kNil;
    }

    template <typename Source> bool Run(Source& source) {
        InitModels(w);
        for (int i = kRingSize + 1; i <= kRingSize + 256; ++i) w.right[i] = kNil;
        for (int i = 0; i < kRingSize; ++i) w.parent[i] = kNil;
        std::memset(w.ring, ' ', kRingSize - kLookAhead);
        w.low = 0;
        w.high = kQ4;
        w.pendingBits = 0;
        w.bitBuffer = 0;
        w.bitMask = 0x80;
        int s = 0;
        int r = kRingSize - kLookAhead;
        int length = 0;
        for (int c; length < kLookAhead && (c = source.Get()) >= 0; ++length)
            w.ring[r + length] = static_cast<std::uint8_t>(c);
        if (length == 0) return !source.Failed();
        for (int i = 1; i <= kLookAhead; ++i) InsertString(r - i);
        InsertString(r);
        do {
            if (w.matchLength > length) w.matchLength = length;
            if (w.matchLength <= kThreshold) {
                w.matchLength = 1;
                EncodeSymbol(w.ring[r]);
            } else {
                EncodeSymbol(255 - kThreshold + w.matchLength);
                EncodePosition(w.matchDistance - 1);
            }
            if (failed) return false;
            const int coded = w.matchLength;
            int i = 0;
            for (int c; i < coded && (c = source.Get()) >= 0; ++i) {
                DeleteString(s);
                w.ring[s] = static_cast<std::uint8_t>(c);
                if (s < kLookAhead - 1) w.ring[s + kRingSize] = static_cast<std::uint8_t>(c);
                s = (s + 1) & (kRingSize - 1);
                r = (r + 1) & (kRingSize - 1);
                InsertString(r);
            }
            for (; i < coded; ++i) {
                DeleteString(s);
                s = (s + 1) & (kRingSize - 1);
                r = (r + 1) & (kRingSize - 1);
                if (--length) InsertString(r);
            }
        } while (length > 0);
        Finish();
        return !failed && !source.Failed();
    }
};

// ---- decoder ----------------------------------------------------------------------------

template <typename Source> struct Decoder {
    LzariWork& w;
    Source& source;
    std::uint64_t overrun = 0; // bytes wanted past the end of the input
    std::uint64_t bitsRead = 0;

    bool GetBit() {
        ++bitsRead;
        if (w.bitMask == 0) {
            const int c = source.Get();
            if (c < 0) ++overrun;
            w.bitBuffer = c < 0 ? 0 : static_cast<std::uint32_t>(c);
            w.bitMask = 0x80;
        }
        const bool bit = (w.bitBuffer & w.bitMask) != 0;
        w.bitMask >>= 1;
        return bit;
    }
    void Normalize() {
        for (;;) {
            if (w.high <= kQ2) {
            } else if (w.low >= kQ2) {
                w.value -= kQ2;
                w.low -= kQ2;
                w.high -= kQ2;
            } else if (w.low >= kQ1 && w.high <= kQ3) {
                w.value -= kQ1;
                w.low -= kQ1;
                w.high -= kQ1;
            } else {
                break;
            }
            w.low <<= 1;
            w.high <<= 1;
            w.value = (w.value << 1) | (GetBit() ? 1u : 0u);
        }
    }
    // The cumulative count that the code value points at within total.
    std::uint32_t Target(std::uint32_t total) const {
        const std::uint64_t range = w.high - w.low;
        return static_cast<std::uint32_t>(
            (static_cast<std::uint64_t>(w.value - w.low + 1) * total - 1) / range);
    }
    int DecodeSymbol() {
        const std::uint32_t target = Target(w.cumulative[0]);
        // The first rank whose lower bound is at or below the target.
        int lo = 1, hi = kSymbols;
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (w.cumulative[mid] <= target)
                hi = mid;
            else
                lo = mid + 1;
        }
        Narrow(w, w.cumulative[lo - 1], w.cumulative[lo], w.cumulative[0]);
        Normalize();
        const int symbol = w.symbolOf[lo];
        UpdateModel(w, lo);
        return symbol;
    }
    int DecodePosition() {
        const std::uint32_t target = Target(w.positionCumulative[0]);
        int lo = 0, hi = kRingSize - 1;
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (w.positionCumulative[mid + 1] <= target)
                hi = mid;
            else
                lo = mid + 1;
        }
        Narrow(w, w.positionCumulative[lo], w.positionCumulative[lo + 1], w.positionCumulative[0]);
        Normalize();
        return lo;
    }

    // Expands count bytes from a stream of streamSize bytes.
    template <typename Sink> bool Run(std::uint64_t count, std::uint64_t streamSize, Sink& sink) {
        if (count == 0) return streamSize <= kTrailingBytes;
        InitModels(w);
        std::memset(w.ring, ' ', kRingSize - kLookAhead);
        w.bitMask = 0;
        w.low = 0;
        w.high = kQ4;
        w.value = 0;
        for (int i = 0; i < kCodeBits; ++i) w.value = (w.value << 1) | (GetBit() ? 1u : 0u);
        int r = kRingSize - kLookAhead;
        std::uint64_t done = 0;
        while (done < count) {
            const int symbol = DecodeSymbol();
            if (symbol < 256) {
                if (!sink.Put(static_cast<std::uint8_t>(symbol))) return false;
                w.ring[r] = static_cast<std::uint8_t>(symbol);
                r = (r + 1) & (kRingSize - 1);
                ++done;
            } else {
                const int from = (r - DecodePosition() - 1) & (kRingSize - 1);
                const int length = symbol - 255 + kThreshold;
                if (static_cast<std::uint64_t>(length) > count - done) return false;
                for (int k = 0; k < length; ++k) {
                    const std::uint8_t c = w.ring[(from + k) & (kRingSize - 1)];
                    if (!sink.Put(c)) return false;
                    w.ring[r] = c;
                    r = (r + 1) & (kRingSize - 1);
                }
                done += static_cast<std::uint64_t>(length);
            }
            if (overrun > kReadAhead || source.Failed()) return false;
        }
        // The encoder wrote every bit its shifts decided, the two closing bits and a padding to
        // the byte: that many bytes are the stream.
        const std::uint64_t coded = (bitsRead - kCodeBits + 2 + 7) / 8;
        return coded <= streamSize && streamSize <= coded + kTrailingBytes;
    }
};

// ---- files ------------------------------------------------------------------------------

void PutLength(std::uint8_t* bytes, std::uint32_t n) {
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<std::uint8_t>(n >> (8 * i));
}

std::uint32_t GetLength(const std::uint8_t* bytes) {
    std::uint32_t n = 0;
    for (int i = 3; i >= 0; --i) n = n << 8 | bytes[i];
    return n;
}

// folder\name (the name alone for an empty folder); false when it does not fit.
bool FormPath(char* folder, char* name, char* path) {
    path[0] = '\0';
    if (!folder || !name || !name[0]) return false;
    if (folder[0]) return JoinPath(folder, name, path) == 0;
    if (std::strlen(name) >= kPathBufferSize) return false;
    std::strcpy(path, name);
    return true;
}

// The size of an open file; -1 when it cannot be taken.
long long FileSize(FILE* file) {
    if (std::fseek(file, 0, SEEK_END) != 0) return -1;
    const long long size = std::ftell(file);
    if (std::fseek(file, 0, SEEK_SET) != 0) return -1;
    return size;
}

enum class Direction { Compress, Expand };

std::int16_t TransformFile(char* sourceFolder, char* sourceName, char* destinationFolder,
                           char* destinationName, std::int16_t headerLength, Direction direction) {
    if (headerLength < 0) return 1;
    LzariWork* work = NewWork();
    if (!work) return 1;
    char sourcePath[kPathBufferSize];
    char destinationPath[kPathBufferSize];
    FILE* source = OpenPathFile(sourceFolder, sourceName, sourcePath, "rb");
    std::int16_t result = 1;
    SafeSave save{};
    if (source && FormPath(destinationFolder, destinationName, destinationPath) &&
        BeginSafeSave(&save, destinationPath) == 0) {
        const long long size = FileSize(source);
        FileSink sink{&save, work->outBuffer};
        bool ok = size >= headerLength;
        // The header goes through unchanged.
        for (int i = 0; ok && i < headerLength; ++i) {
            const int c = std::fgetc(source);
            ok = c != EOF && sink.Put(static_cast<std::uint8_t>(c));
        }
        const long long rest = size - headerLength;
        std::uint8_t length[4];
        if (ok && direction == Direction::Compress) {
            ok = rest <= 0xFFFFFFFFLL;
            PutLength(length, static_cast<std::uint32_t>(rest));
            for (int i = 0; ok && i < 4; ++i) ok = sink.Put(length[i]);
            FileSource input{source, work->inBuffer, static_cast<std::uint64_t>(rest)};
            Encoder<FileSink> encoder{*work, sink};
            ok = ok && (rest == 0 || encoder.Run(input));
        } else if (ok) {
            ok = rest >= 4 && std::fread(length, 1, 4, source) == 4;
            const std::uint64_t streamSize = static_cast<std::uint64_t>(rest) - 4;
            const std::uint64_t count = GetLength(length);
            ok = ok && count <= (streamSize + kReadAhead) * kMaxExpansion;
            FileSource input{source, work->inBuffer, streamSize};
            Decoder<FileSource> decoder{*work, input};
            ok = ok && decoder.Run(count, streamSize, sink);
        }
        ok = sink.Flush() && ok;
        if (ok)
            result = EndSafeSave(&save) == 0 ? 0 : 1;
        else
            CancelSafeSave(&save);
    }
    if (source) std::fclose(source);
    FreeMemory(&work);
    return result;
}

} // namespace

std::int16_t CompressFile(char* sourceFolder, char* sourceName, char* destinationFolder,
                          char* destinationName, std::int16_t headerLength) {
    return TransformFile(sourceFolder, sourceName, destinationFolder, destinationName, headerLength,
                         Direction::Compress);
}

std::int16_t ExpandFile(char* sourceFolder, char* sourceName, char* destinationFolder,
                        char* destinationName, std::int16_t headerLength) {
    return TransformFile(sourceFolder, sourceName, destinationFolder, destinationName, headerLength,
                         Direction::Expand);
}

bool LzariCompress(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>* out) {
    if (!out || (!data && size > 0) || size > 0xFFFFFFFFu) return false;
    LzariWork* work = NewWork();
    if (!work) return false;
    VectorSink sink{out};
    std::uint8_t length[4];
    PutLength(length, static_cast<std::uint32_t>(size));
    bool ok = true;
    for (int i = 0; ok && i < 4; ++i) ok = sink.Put(length[i]);
    MemorySource source{data, size};
    Encoder<VectorSink> encoder{*work, sink};
    ok = ok && (size == 0 || encoder.Run(source));
    FreeMemory(&work);
    return ok;
}

bool LzariExpand(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>* out) {
    if (!out || !data || size < 4) return false;
    const std::uint64_t count = GetLength(data);
    const std::uint64_t streamSize = size - 4;
    if (count > (streamSize + kReadAhead) * kMaxExpansion) return false;
    LzariWork* work = NewWork();
    if (!work) return false;
    VectorSink sink{out};
    MemorySource source{data + 4, size - 4};
    Decoder<MemorySource> decoder{*work, source};
    const bool ok = decoder.Run(count, streamSize, sink);
    FreeMemory(&work);
    return ok;
}
