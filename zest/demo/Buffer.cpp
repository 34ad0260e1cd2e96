/*
 * Packs values into a byte array bit by bit, lowest bit first, and reads them back in the same
 * order. Writing and reading keep separate bit positions, so values need not start on a byte
 * boundary, and a reader must ask for the same widths in the same order as the writer. Shorts,
 * longs and strings are built from WriteByte and ReadByte, low byte first.
 */
#include "zest/demo/Buffer.h"

#include <algorithm>

namespace Zest
{

void Buffer::Clear()
{
    data_.clear();
    bitLength_ = 0;
    readPos_ = 0;
    writePos_ = 0;
}

void Buffer::SetData(const uint8_t* bytes, int length)
{
    data_.clear();
    if (length > 0)
        data_.assign(bytes, bytes + length);
    bitLength_ = std::max(length, 0) * 8;
}

void Buffer::GrowBitLength()
{
    bitLength_ = std::max(bitLength_, writePos_);
}

void Buffer::WriteBits(int value, int count)
{
    const auto bits = static_cast<uint32_t>(value);
    for (int i = 0; i < count; ++i)
    {
        if (writePos_ % 8 == 0)
            data_.push_back(0);
        if ((bits >> (i % 32)) & 1u)
            data_[writePos_ / 8] |= static_cast<uint8_t>(1u << (writePos_ % 8));
        ++writePos_;
    }
    GrowBitLength();
}

void Buffer::WriteByte(uint8_t value)
{
    const int r = writePos_ % 8;
    if (r == 0)
    {
        data_.push_back(value);
    }
    else
    {
        // With 3 bits in use, the low 5 bits of value fill the current byte and the upper 3 start
        // the next.
        data_[writePos_ / 8] |= static_cast<uint8_t>(value << r);
        data_.push_back(static_cast<uint8_t>(value >> (8 - r)));
    }
    writePos_ += 8;
    GrowBitLength();
}

void Buffer::WriteShort(uint16_t value)
{
    WriteByte(static_cast<uint8_t>(value));
    WriteByte(static_cast<uint8_t>(value >> 8));
}

void Buffer::WriteLong(uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        WriteByte(static_cast<uint8_t>(value >> shift));
}

void Buffer::WriteString(const std::string& text)
{
    // The length goes out as 16 bits, so longer text is cut at 65535 bytes.
    const size_t length = std::min<size_t>(text.size(), 0xFFFF);
    WriteShort(static_cast<uint16_t>(length));
    for (size_t i = 0; i < length; ++i)
        WriteByte(static_cast<uint8_t>(text[i]));
}

void Buffer::WriteBytes(const uint8_t* bytes, int length)
{
    for (int i = 0; i < length; ++i)
        WriteByte(bytes[i]);
}

int Buffer::ReadBits(int count, bool signExtend)
{
    const auto byteCount = static_cast<int32_t>(data_.size());
    uint32_t result = 0;
    bool lastBit = false;
    for (int i = 0; i < count && i < 32; ++i)
    {
        if (readPos_ / 8 >= byteCount)
            break;
        lastBit = (data_[readPos_ / 8] >> (readPos_ % 8)) & 1u;
        ++readPos_;
        if (lastBit)
            result |= 1u << i;
    }
    // Copies the last bit read upwards: the 5 bits 0x1E become -2. The count < 32 test matters
    // because shifting by 32 is undefined.
    if (signExtend && lastBit && count < 32)
        result |= ~0u << count;
    return static_cast<int>(result);
}

// Returns 0 without moving readPos_ when fewer than 8 bits are left.
uint8_t Buffer::ReadByte()
{
    const auto byteCount = static_cast<int32_t>(data_.size());
    // No whole byte left: byte k is missing on a byte boundary, byte k + 1 otherwise.
    if ((readPos_ + 7) / 8 >= byteCount)
        return 0;
    const int k = readPos_ / 8;
    const int r = readPos_ % 8;
    uint8_t result = data_[k];
    if (r != 0)
        result = static_cast<uint8_t>((data_[k] >> r) | (data_[k + 1] << (8 - r)));
    readPos_ += 8;
    return result;
}

uint16_t Buffer::ReadShort()
{
    // Two statements fix which byte is read first; within one expression the order would be
    // unspecified.
    const uint16_t low = ReadByte();
    const uint16_t high = ReadByte();
    return static_cast<uint16_t>(low | (high << 8));
}

uint32_t Buffer::ReadLong()
{
    uint32_t value = 0;
    for (int shift = 0; shift < 32; shift += 8)
        value |= static_cast<uint32_t>(ReadByte()) << shift;
    return value;
}

std::string Buffer::ReadString()
{
    const int length = ReadShort();
    std::string text;
    text.reserve(static_cast<size_t>(length));
    // Missing bytes read as 0, so the text keeps the stored length even when the data ends early.
    for (int i = 0; i < length; ++i)
        text.push_back(static_cast<char>(ReadByte()));
    return text;
}

void Buffer::ReadBytes(uint8_t* destination, int length)
{
    for (int i = 0; i < length; ++i)
        destination[i] = ReadByte();
}

} // namespace Zest
