/*
 * Pins down the bit stream kept by Zest::Buffer. Writes append at the current bit, lowest bit
 * first, and reads take bits from a separate position that RewindRead puts back to the start.
 * Nothing in the stream marks where a value begins, so the tests read in the order and widths they
 * wrote. They also fix what happens at the edges: sign extension, reads beyond the end, reuse
 * after Clear and strings too long for their length field.
 */
#include "zest/util/Buffer.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
using Zest::Buffer;

// An empty buffer hands out null, which becomes an empty vector here so that results can be
// compared directly.
std::vector<uint8_t> bytes_of(const Buffer& buffer)
{
    const uint8_t* data = buffer.GetData();
    return data ? std::vector<uint8_t>(data, data + buffer.GetDataLength()) : std::vector<uint8_t>{};
}

TEST(Buffer, BitsAndBytesStraddleStoredBytesLowBitFirst)
{
    Buffer buffer;
    buffer.WriteBits(5, 3);
    buffer.WriteByte(0xFF);
    // The 5 fills bits 0 to 2 and five ones of 0xFF fill bits 3 to 7, giving 11111101 or 0xFD. The
    // three ones left over make 0x07.
    EXPECT_EQ(bytes_of(buffer), (std::vector<uint8_t>{0xFD, 0x07}));
    EXPECT_EQ(buffer.GetDataLength(), 2);
    EXPECT_EQ(buffer.ReadBits(3, false), 5);
    EXPECT_EQ(buffer.ReadByte(), 0xFF);
    // Only 11 of the 16 stored bits have been read, but the five padding bits do not count as
    // unread data.
    EXPECT_TRUE(buffer.AtEnd());
    EXPECT_EQ(buffer.ReadByte(), 0) << "past the end reads zeros";
}

TEST(Buffer, SignExtensionFollowsTheLastBitRead)
{
    Buffer buffer;
    buffer.WriteBits(32, 6); // bits 0 0 0 0 0 1
    EXPECT_EQ(buffer.ReadBits(6, true), -32);
    buffer.RewindRead();
    EXPECT_EQ(buffer.ReadBits(6, false), 32);
    buffer.RewindRead();
    // Asking for more than the stored bytes hold stops at their end; the last bit read was 0.
    EXPECT_EQ(buffer.ReadBits(20, true), 32);
}

TEST(Buffer, ValuesAndStringsRoundTripLittleEndian)
{
    Buffer buffer;
    buffer.WriteBoolean(true);
    buffer.WriteShort(0x1234);
    buffer.WriteLong(0xA1B2C3D4);
    buffer.WriteString("farm");
    // The boolean takes the whole of byte 0, so byte 1 is the low half of the short.
    EXPECT_EQ(bytes_of(buffer).at(1), 0x34);
    EXPECT_TRUE(buffer.ReadBoolean());
    EXPECT_EQ(buffer.ReadShort(), 0x1234);
    EXPECT_EQ(buffer.ReadLong(), 0xA1B2C3D4u);
    EXPECT_EQ(buffer.ReadString(), "farm");
    EXPECT_TRUE(buffer.AtEnd());

    Buffer longText;
    // 32768 is 0x8000, which a signed 16-bit length would turn into -32768.
    longText.WriteString(std::string(32768, 'x'));
    EXPECT_EQ(longText.ReadString().size(), 32768u) << "a length of 32,768 or more is not read as negative";
}

TEST(Buffer, SetDataAfterClearReadsExactlyThoseBytes)
{
    Buffer buffer;
    EXPECT_EQ(buffer.GetData(), nullptr);
    buffer.WriteBits(1, 1);
    buffer.Clear();
    EXPECT_EQ(buffer.GetData(), nullptr);
    const uint8_t ten[10] = {1, 0, 0, 0, 2, 0, 0, 0, 3, 0};
    // The bit written before Clear must not shift this data: ten bytes are exactly two longs and a
    // short, holding 1, 2 and 3.
    buffer.SetData(ten, 10);
    EXPECT_EQ(buffer.GetDataLength(), 10);
    EXPECT_EQ(buffer.ReadLong(), 1u);
    EXPECT_EQ(buffer.ReadLong(), 2u);
    EXPECT_FALSE(buffer.AtEnd());
    EXPECT_EQ(buffer.ReadShort(), 3);
    EXPECT_TRUE(buffer.AtEnd());
    buffer.Clear();
    EXPECT_EQ(buffer.GetData(), nullptr);
    EXPECT_TRUE(buffer.AtEnd());
}

TEST(Buffer, OneBitMakesOneByte)
{
    Buffer buffer;
    EXPECT_EQ(buffer.GetData(), nullptr);
    buffer.WriteBits(1, 1);
    EXPECT_EQ(bytes_of(buffer), std::vector<uint8_t>{0x01});
    EXPECT_EQ(buffer.GetDataLength(), 1);
}

TEST(Buffer, SignExtensionCases)
{
    struct Case
    {
        int value, width;
        bool sign;
        int expected;
    };
    // The top bit of the field decides the sign. For example, -2 & 7 is 6, or 110 in three bits,
    // and reads as 6 - 8 = -2, while 31 in six bits has bit 5 clear and stays positive.
    const Case cases[] = {{32, 6, true, -32},     {32, 6, false, 32},   {31, 6, true, 31},
                          {0x80, 8, true, -128},  {0x7F, 8, true, 127}, {-2 & 7, 3, true, -2},
                          {4095, 12, false, 4095}};
    for (const Case& c : cases)
    {
        Buffer buffer;
        buffer.WriteBits(c.value, c.width);
        EXPECT_EQ(buffer.ReadBits(c.width, c.sign), c.expected) << c.value << "/" << c.width;
    }
}

TEST(Buffer, ValuesOfEveryWidthRoundTripAtAnyBitOffset)
{
    for (int offset = 0; offset < 8; ++offset)
    {
        Buffer buffer;
        // Only the low bits of 0x55 are kept: offset 3 stores 101, or 5, and offset 0 stores
        // nothing. What follows therefore starts at each position within a byte in turn.
        buffer.WriteBits(0x55, offset);
        buffer.WriteBoolean(true);
        buffer.WriteShort(0xBEEF);
        buffer.WriteLong(0xDEADBEEF);
        buffer.WriteString("field");
        const uint8_t raw[] = {1, 2, 3};
        buffer.WriteBytes(raw, 3);
        // Width 31 gives 2147483647, the largest 32-bit int. At 32 the shift of 1u would be
        // undefined.
        for (int width = 1; width <= 31; ++width)
            buffer.WriteBits(static_cast<int>((1u << width) - 1), width);

        EXPECT_EQ(buffer.ReadBits(offset, false), 0x55 & ((1 << offset) - 1));
        EXPECT_TRUE(buffer.ReadBoolean());
        EXPECT_EQ(buffer.ReadShort(), 0xBEEF);
        EXPECT_EQ(buffer.ReadLong(), 0xDEADBEEFu);
        EXPECT_EQ(buffer.ReadString(), "field");
        uint8_t back[3] = {};
        buffer.ReadBytes(back, 3);
        EXPECT_EQ(back[2], 3);
        for (int width = 1; width <= 31; ++width)
            EXPECT_EQ(buffer.ReadBits(width, false), static_cast<int>((1u << width) - 1)) << width;
        EXPECT_TRUE(buffer.AtEnd());
    }
}

TEST(Buffer, ReadingPastTheEndGivesZerosAndStops)
{
    Buffer buffer;
    buffer.WriteBits(7, 3);
    EXPECT_EQ(buffer.ReadByte(), 7); // the whole first byte, upper bits 0
    EXPECT_TRUE(buffer.AtEnd());
    EXPECT_EQ(buffer.ReadByte(), 0);
    EXPECT_EQ(buffer.ReadLong(), 0u);
    // The length itself reads as zero here, so the string comes back empty.
    EXPECT_EQ(buffer.ReadString(), "");

    // A long read stops at the end of the stored bytes; when the last bit it read is 1, the bits
    // from the asked width upwards are set.
    Buffer partial;
    partial.WriteByte(0xF0);
    // Bits 0 to 7 hold 0xF0 and bits 8 to 19 stay 0. Bit 7, the last one read, is 1, so bits 20 to
    // 31 are set.
    EXPECT_EQ(partial.ReadBits(20, true), static_cast<int>(0xFFF000F0u));
    partial.RewindRead();
    EXPECT_EQ(partial.ReadBits(20, false), 0xF0);
}

TEST(Buffer, LongStringsComeBackWhole)
{
    for (const size_t length : {size_t{32767}, size_t{32768}, size_t{65535}})
    {
        Buffer buffer;
        const std::string text(length, 'x');
        buffer.WriteString(text);
        buffer.WriteByte(0x42);
        EXPECT_EQ(buffer.ReadString(), text) << length;
        EXPECT_EQ(buffer.ReadByte(), 0x42) << "the stream stays in step";
    }
    Buffer cut;
    cut.WriteString(std::string(70000, 'y'));
    cut.WriteByte(0x42);
    // The text is cut to the largest 16-bit length. A length that wrapped would read 70000 - 65536
    // = 4464, and the marker byte after it would be lost.
    EXPECT_EQ(cut.ReadString().size(), 65535u);
    EXPECT_EQ(cut.ReadByte(), 0x42);
}

} // namespace
