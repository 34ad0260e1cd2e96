#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Zest
{

// A growable byte array written and read a bit at a time: the demo record stream and
// every value a demo mirrors travel through one. Multi-bit values go least significant
// bit first, multi-byte values little-endian. Reading past the stored bytes yields zeros.
class Buffer
{
public:
    Buffer() = default;
    virtual ~Buffer() = default;

    void Clear();
    void RewindRead() { readPos_ = 0; }
    // Replaces the data with a copy of `length` bytes; the positions stay where they were.
    void SetData(const uint8_t* bytes, int length);

    void WriteBits(int value, int count);
    void WriteByte(uint8_t value);
    void WriteBoolean(bool flag) { WriteByte(flag ? 1 : 0); }
    void WriteShort(uint16_t value);
    void WriteLong(uint32_t value);
    // A 16-bit length, then the characters; no terminator. Text past 65,535 bytes is cut,
    // so the length always matches what follows.
    void WriteString(const std::string& text);
    void WriteBytes(const uint8_t* bytes, int length);

    int ReadBits(int count, bool signExtend);
    uint8_t ReadByte();
    bool ReadBoolean() { return ReadByte() != 0; }
    uint16_t ReadShort();
    uint32_t ReadLong();
    // The length is read unsigned, so strings of 32,768 bytes or more come back whole.
    std::string ReadString();
    void ReadBytes(uint8_t* destination, int length);

    const uint8_t* GetData() const { return data_.empty() ? nullptr : data_.data(); }
    int GetDataLength() const { return (bitLength_ + 7) / 8; }
    bool AtEnd() const { return readPos_ >= bitLength_; }
    int GetReadPosition() const { return readPos_; }
    void SetReadPosition(int bit) { readPos_ = bit; }

private:
    void GrowBitLength();

    std::vector<uint8_t> data_;
    int32_t bitLength_ = 0;
    int32_t readPos_ = 0;
    int32_t writePos_ = 0;
};

} // namespace Zest
