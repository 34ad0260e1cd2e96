#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Zest
{

// A growable byte array written and read bit by bit, least significant bit first; values of
// several bytes are little-endian. Reading past the stored bytes gives zeros.
class Buffer
{
public:
    Buffer() = default;
    virtual ~Buffer() = default;

    // Empties the data; every position becomes 0.
    void Clear();
    // The read position goes back to 0.
    void RewindRead();
    // Replaces the bytes; the bit length becomes length x 8. Positions are left as they were.
    void SetData(const uint8_t* bytes, int length);

    // Writes the count lowest bits of value, bit 0 first.
    void WriteBits(int value, int count);
    void WriteByte(uint8_t value);
    void WriteBoolean(bool flag);
    void WriteShort(uint16_t value);
    void WriteLong(uint32_t value);
    // The low 16 bits of the length, then the characters; no terminator.
    void WriteString(const std::string& text);
    void WriteBytes(const uint8_t* bytes, int length);

    // Up to count bits, bit 0 first; with signExtend the last bit read fills the bits above.
    int ReadBits(int count, bool signExtend);
    // 0, without moving, when no whole byte is left.
    uint8_t ReadByte();
    bool ReadBoolean();
    uint16_t ReadShort();
    uint32_t ReadLong();
    // A length of 0 or below (as signed 16 bits) gives an empty string.
    std::string ReadString();
    void ReadBytes(uint8_t* destination, int length);

    // Null when the buffer holds no bytes.
    const uint8_t* GetData() const;
    int GetDataLength() const;
    bool AtEnd() const;
    // Bits between the read position and the bit length; 0 at or past the end.
    int BitsLeft() const;
    // The next bit to read; a reader that looked ahead puts it back.
    int32_t ReadPosition() const { return readPosition_; }
    void SetReadPosition(int32_t bit) { readPosition_ = bit; }

private:
    void GrowBitLength();

    std::vector<uint8_t> data_;
    int32_t bitLength_ = 0;
    int32_t readPosition_ = 0;
    int32_t writePosition_ = 0;
};

} // namespace Zest
