/*
 * Packs values into a byte vector bit by bit and reads them back in the same order. Writing and
 * reading have separate cursors counted in bits, so a value may start in the middle of a byte.
 * Bits fill each byte from the lowest up, and wider integers go lowest byte first. Nothing records
 * the types, so a reader must repeat the writer's sequence of calls.
 */
#include "zest/util/Buffer.h"

#include <algorithm>

namespace Zest
{

void Buffer::Clear()
{
    data_.clear();
    bitLength_ = readPosition_ = writePosition_ = 0;
}

void Buffer::RewindRead()
{
    readPosition_ = 0;
}

void Buffer::SetData(const uint8_t* bytes, int length)
{
    // A negative length counts as zero. The cursors do not move, so reading begins at the first
    // byte only on a fresh, cleared or rewound buffer.
    data_.assign(bytes, bytes + std::max(length, 0));
    bitLength_ = std::max(length, 0) * 8;
}

void Buffer::GrowBitLength()
{
    bitLength_ = std::max(bitLength_, writePosition_);
}

void Buffer::WriteBits(int value, int count)
{
    for (int i = 0; i < count; ++i)
    {
        // A new byte is added only on a byte boundary. Writing 5 in 3 bits to an empty buffer sets
        // bits 0 and 2, giving 0x05 with the cursor at 3.
        if (writePosition_ % 8 == 0)
            data_.push_back(0);
        if (static_cast<uint32_t>(value) & (1u << (i % 32)))
            data_[static_cast<size_t>(writePosition_ / 8)] |=
                static_cast<uint8_t>(1u << (writePosition_ % 8));
        ++writePosition_;
    }
    GrowBitLength();
}

void Buffer::WriteByte(uint8_t value)
{
    const int shift = writePosition_ % 8;
    if (shift == 0)
        data_.push_back(value);
    else
    {
        // Off a boundary the value is split: the low part fills the current byte and the rest
        // opens a new one. With the cursor at 3 after 0x05, writing 0xFF gives 0xFD and 0x07.
        data_[static_cast<size_t>(writePosition_ / 8)] |= static_cast<uint8_t>(value << shift);
        data_.push_back(static_cast<uint8_t>(value >> (8 - shift)));
    }
    writePosition_ += 8;
    GrowBitLength();
}

void Buffer::WriteBoolean(bool flag)
{
    WriteByte(flag ? 1 : 0);
}

void Buffer::WriteShort(uint16_t value)
{
    WriteByte(static_cast<uint8_t>(value));
    WriteByte(static_cast<uint8_t>(value >> 8));
}

void Buffer::WriteLong(uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        WriteByte(static_cast<uint8_t>(value >> (8 * i)));
}

void Buffer::WriteString(const std::string& text)
{
    // Text past 65,535 bytes is cut, so the length always matches what follows.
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
    uint32_t result = 0;
    bool lastBit = false;
    const auto bytes = static_cast<int64_t>(data_.size());
    for (int i = 0; i < count; ++i)
    {
        // Stops quietly at the end of the data; bits that were not read stay zero unless sign
        // extension fills them.
        if (readPosition_ / 8 >= bytes)
            break;
        lastBit = (data_[static_cast<size_t>(readPosition_ / 8)] >> (readPosition_ % 8)) & 1;
        ++readPosition_;
        if (lastBit && i < 32)
            result |= 1u << i;
    }
    // Copies the last bit read into the higher bits. The three bits 101 read as 5 without this and
    // as -3 with it.
    if (signExtend && lastBit)
        for (int bit = std::max(count, 0); bit < 32; ++bit)
            result |= 1u << bit;
    return static_cast<int>(result);
}

uint8_t Buffer::ReadByte()
{
    const int64_t k = readPosition_ / 8;
    const int shift = readPosition_ % 8;
    // Tests that the last byte needed exists: with the cursor at 3, one byte of data is too little
    // and two are enough. On failure the result is 0 and the cursor stays where it is.
    if ((static_cast<int64_t>(readPosition_) + 7) / 8 >= static_cast<int64_t>(data_.size()))
        return 0;
    uint8_t value = data_[static_cast<size_t>(k)];
    // Joins the two parts again: from 0xFD and 0x07 at bit 3, 0x1F | 0xE0 gives 0xFF.
    if (shift != 0)
        value = static_cast<uint8_t>((value >> shift) | (data_[static_cast<size_t>(k + 1)] << (8 - shift)));
    readPosition_ += 8;
    return value;
}

bool Buffer::ReadBoolean()
{
    return ReadByte() != 0;
}

uint16_t Buffer::ReadShort()
{
    // Read in a statement of its own, since C++ does not fix which operand of | is evaluated
    // first.
    const uint16_t low = ReadByte();
    return static_cast<uint16_t>(low | (ReadByte() << 8));
}

uint32_t Buffer::ReadLong()
{
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(ReadByte()) << (8 * i);
    return value;
}

std::string Buffer::ReadString()
{
    // Unsigned, so strings of 32,768 bytes or more come back whole instead of empty.
    const int length = ReadShort();
    std::string text;
    text.reserve(static_cast<size_t>(length));
    // Past the end ReadByte gives 0, so a cut-off buffer yields the promised length padded with
    // zero characters.
    for (int i = 0; i < length; ++i)
        text += static_cast<char>(ReadByte());
    return text;
}

void Buffer::ReadBytes(uint8_t* destination, int length)
{
    for (int i = 0; i < length; ++i)
        destination[i] = ReadByte();
}

const uint8_t* Buffer::GetData() const
{
    return data_.empty() ? nullptr : data_.data();
}

int Buffer::GetDataLength() const
{
    // Rounds up to whole bytes: 11 bits take 2.
    return (bitLength_ + 7) / 8;
}

bool Buffer::AtEnd() const
{
    return readPosition_ >= bitLength_;
}

int Buffer::BitsLeft() const
{
    return AtEnd() ? 0 : bitLength_ - readPosition_;
}

} // namespace Zest
