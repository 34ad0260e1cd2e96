#include "zest/util/Buffer.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{
using Zest::Buffer;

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
    EXPECT_EQ(bytes_of(buffer), (std::vector<uint8_t>{0xFD, 0x07}));
    EXPECT_EQ(buffer.GetDataLength(), 2);
    EXPECT_EQ(buffer.ReadBits(3, false), 5);
    EXPECT_EQ(buffer.ReadByte(), 0xFF);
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
    EXPECT_EQ(bytes_of(buffer).at(1), 0x34);
    EXPECT_TRUE(buffer.ReadBoolean());
    EXPECT_EQ(buffer.ReadShort(), 0x1234);
    EXPECT_EQ(buffer.ReadLong(), 0xA1B2C3D4u);
    EXPECT_EQ(buffer.ReadString(), "farm");
    EXPECT_TRUE(buffer.AtEnd());

    Buffer longText;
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
    buffer.SetData(ten, 10);
    EXPECT_EQ(buffer.GetDataLength(), 10);
    EXPECT_EQ(buffer.ReadLong(), 1u);
    EXPECT_EQ(buffer.ReadLong(), 2u);
    EXPECT_FALSE(buffer.AtEnd());
    EXPECT_EQ(buffer.ReadShort(), 3);
    EXPECT_TRUE(buffer.AtEnd());
}

} // namespace
