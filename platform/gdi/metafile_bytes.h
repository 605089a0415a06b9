// Little-endian byte buffers for the metafile formats: a writer that appends fields and a reader
// that never reads past its data (every read reports whether the bytes were there).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class ByteWriter {
public:
    std::vector<std::uint8_t>& Bytes() { return bytes_; }
    std::size_t Size() const { return bytes_.size(); }

    void U8(std::uint8_t v) { bytes_.push_back(v); }
    void U16(std::uint16_t v);
    void I16(std::int16_t v) { U16(std::uint16_t(v)); }
    void U32(std::uint32_t v);
    void I32(std::int32_t v) { U32(std::uint32_t(v)); }
    void F32(float v);
    void Append(const void* data, std::size_t size);
    void Zeros(std::size_t count) { bytes_.insert(bytes_.end(), count, 0); }
    // Overwrites a field written before.
    void PutU16(std::size_t at, std::uint16_t v);
    void PutU32(std::size_t at, std::uint32_t v);

private:
    std::vector<std::uint8_t> bytes_;
};

class ByteReader {
public:
    ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::size_t Size() const { return size_; }
    const std::uint8_t* Data() const { return data_; }
    bool Has(std::size_t at, std::size_t count) const { return at <= size_ && count <= size_ - at; }
    // Each read fails (false, value 0) when the field lies past the data.
    bool U16(std::size_t at, std::uint16_t& v) const;
    bool I16(std::size_t at, std::int16_t& v) const;
    bool U32(std::size_t at, std::uint32_t& v) const;
    bool I32(std::size_t at, std::int32_t& v) const;
    bool F32(std::size_t at, float& v) const;
    // Unchecked forms for fields whose room was checked with Has.
    std::uint16_t U16At(std::size_t at) const {
        return std::uint16_t(data_[at] | data_[at + 1] << 8);
    }
    std::int16_t I16At(std::size_t at) const { return std::int16_t(U16At(at)); }
    std::uint32_t U32At(std::size_t at) const {
        return std::uint32_t(data_[at]) | std::uint32_t(data_[at + 1]) << 8 |
               std::uint32_t(data_[at + 2]) << 16 | std::uint32_t(data_[at + 3]) << 24;
    }
    std::int32_t I32At(std::size_t at) const { return std::int32_t(U32At(at)); }

private:
    const std::uint8_t* data_;
    std::size_t size_;
};

} // namespace platform
