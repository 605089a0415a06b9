/*
 * Writes and reads little-endian values in a byte buffer. The writer appends, and its Put methods
 * go back to fill in fields; the reader takes explicit offsets and checks each against the data's
 * bounds.
 */
#include "platform/gdi/metafile_bytes.h"

#include <cstring>

namespace platform {

void ByteWriter::U16(std::uint16_t v) {
    bytes_.push_back(std::uint8_t(v));
    bytes_.push_back(std::uint8_t(v >> 8));
}

void ByteWriter::U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes_.push_back(std::uint8_t(v >> (8 * i)));
}

void ByteWriter::F32(float v) {
    std::uint32_t bits;
    // Copies the bit pattern, so the float is stored unconverted.
    std::memcpy(&bits, &v, sizeof bits);
    U32(bits);
}

void ByteWriter::Append(const void* data, std::size_t size) {
    if (size == 0) return;
    const auto* p = static_cast<const std::uint8_t*>(data);
    bytes_.insert(bytes_.end(), p, p + size);
}

// Overwrites without growing the buffer, so the bytes at this position must already have been
// written.
void ByteWriter::PutU16(std::size_t at, std::uint16_t v) {
    bytes_[at] = std::uint8_t(v);
    bytes_[at + 1] = std::uint8_t(v >> 8);
}

void ByteWriter::PutU32(std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes_[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
}

// A read that does not fit sets v to 0 and returns false, so v is defined either way.
bool ByteReader::U16(std::size_t at, std::uint16_t& v) const {
    v = Has(at, 2) ? U16At(at) : 0;
    return Has(at, 2);
}

bool ByteReader::I16(std::size_t at, std::int16_t& v) const {
    v = Has(at, 2) ? I16At(at) : 0;
    return Has(at, 2);
}

bool ByteReader::U32(std::size_t at, std::uint32_t& v) const {
    v = Has(at, 4) ? U32At(at) : 0;
    return Has(at, 4);
}

bool ByteReader::I32(std::size_t at, std::int32_t& v) const {
    v = Has(at, 4) ? I32At(at) : 0;
    return Has(at, 4);
}

bool ByteReader::F32(std::size_t at, float& v) const {
    std::uint32_t bits = 0;
    // A failed read leaves bits at 0, which makes v 0.0.
    bool ok = U32(at, bits);
    std::memcpy(&v, &bits, sizeof v);
    return ok;
}

} // namespace platform
