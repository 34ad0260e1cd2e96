/*
 * Reads a GIF byte stream front to back through one cursor, mPos, and turns its first image into
 * ARGB pixels. Decode walks the header, the optional global colour table and the extension blocks,
 * then hands the image data to DecodePixels, which undoes the LZW coding and looks each index up
 * in mColors. The order matters: the transparent index and the colours have to be in place before
 * the first pixel is written. Faults in the headers throw through Fail, while compressed data that
 * stops early just ends the picture.
 */
#include "zest/imagefile/GifDecoder.h"

#include "zest/imagefile/ImageFileError.h"

#include <cstring>

namespace ImageLib
{

GifDecoder::GifDecoder(std::span<const uint8_t> data, std::string fileName)
    : mData(data), mFileName(std::move(fileName))
{
}

void GifDecoder::Fail(const std::string& fault) const
{
    throw ImageFileError(mFileName, fault);
}

int GifDecoder::ReadByte()
{
    // The end of the data gives -1, which no byte can equal, and the cursor stays put, so further
    // reads give -1 as well.
    return mPos < mData.size() ? mData[mPos++] : -1;
}

int GifDecoder::ReadU16()
{
    const int lo = ReadByte();
    const int hi = ReadByte();
    if (lo < 0 || hi < 0)
        Fail("GIF file ends inside a header");
    return lo | hi << 8;
}

std::vector<uint8_t> GifDecoder::ReadBytes(size_t count)
{
    // mPos never passes the size, so the subtraction cannot wrap, whereas mPos + count might.
    if (mData.size() - mPos < count)
        Fail("GIF file ends inside a colour table");
    std::vector<uint8_t> bytes(mData.begin() + static_cast<ptrdiff_t>(mPos),
                               mData.begin() + static_cast<ptrdiff_t>(mPos + count));
    mPos += count;
    return bytes;
}

int GifDecoder::ReadSubBlock()
{
    const int length = ReadByte();
    // A zero-length terminator and the end of the data look the same to callers: both end the
    // chain of blocks.
    if (length <= 0)
        return 0;
    // A block cut off by the end of the data yields the bytes that are there.
    const size_t available = std::min(static_cast<size_t>(length), mData.size() - mPos);
    std::memcpy(mBlock.data(), mData.data() + mPos, available);
    mPos += available;
    return static_cast<int>(available);
}

std::vector<uint32_t> GifDecoder::ReadColorTable(int flags)
{
    // The low three bits give the size as a power of two: 7 means 1 << 8 = 256 entries, which take
    // 768 bytes.
    const size_t entries = size_t(1) << ((flags & 7) + 1);
    const std::vector<uint8_t> raw = ReadBytes(entries * 3);
    std::vector<uint32_t> colors(entries);
    for (size_t i = 0; i < entries; ++i)
        colors[i] = 0xFF000000 | static_cast<uint32_t>(raw[i * 3]) << 16 |
                    static_cast<uint32_t>(raw[i * 3 + 1]) << 8 | raw[i * 3 + 2];
    return colors;
}

std::unique_ptr<Image> GifDecoder::Decode()
{
    if (mData.size() < 6 ||
        (std::memcmp(mData.data(), "GIF87", 5) != 0 && std::memcmp(mData.data(), "GIF89", 5) != 0))
        Fail("not a GIF file (no GIF87 or GIF89 signature)");
    // The sixth byte, the version letter, is skipped without a check.
    mPos = 6;
    ReadU16(); // screen width and height play no part
    ReadU16();
    const int screenFlags = ReadByte();
    ReadByte();
    // Reads past the end keep giving -1, so testing the last byte covers the two before it,
    // screenFlags included.
    if (ReadByte() < 0)
        Fail("GIF file ends inside its screen descriptor");
    std::vector<uint32_t> globalColors;
    if (screenFlags & 0x80)
        globalColors = ReadColorTable(screenFlags);

    for (;;)
    {
        const int introducer = ReadByte();
        if (introducer < 0 || introducer == 0x3B)
            Fail("GIF file holds no image");
        if (introducer == 0x21)
        {
            const int label = ReadByte();
            // Every extension is drained to its terminator, whatever its label, or the next
            // introducer would be read from the middle of a block. Only a graphic control block
            // (0xF9) with its lowest flag bit set changes the transparent index.
            while (const int length = ReadSubBlock())
                if (label == 0xF9 && length >= 4 && (mBlock[0] & 1))
                    mTransparentIndex = mBlock[3];
        }
        else if (introducer == 0x2C)
            break;
    }

    ReadU16(); // left and top play no part
    ReadU16();
    const int width = ReadU16();
    const int height = ReadU16();
    const int flags = ReadByte();
    if (flags < 0)
        Fail("GIF file ends inside its image descriptor");
    if (!Image::SizeAllowed(width, height))
        Fail("GIF image size " + std::to_string(width) + " x " + std::to_string(height) +
             " is empty or too large");
    // An image's own table replaces the global one. With neither, mColors is empty and any index
    // but the transparent one is refused.
    mColors = (flags & 0x80) ? ReadColorTable(flags) : std::move(globalColors);

    auto image = std::make_unique<Image>(width, height);
    DecodePixels(*image, (flags & 0x40) != 0);
    return image;
}

void GifDecoder::DecodePixels(Image& image, bool interlaced)
{
    const int minCodeSize = ReadByte();
    if (minCodeSize < 1 || minCodeSize > 11)
        Fail("GIF LZW code size " + std::to_string(minCodeSize) + " is out of range");
    // With a code size of 8, codes 0 to 255 are plain bytes, 256 clears the table, 257 ends the
    // data, 258 is the first free entry, and codes start 9 bits wide.
    const int clear = 1 << minCodeSize;
    const int end = clear + 1;
    int codeSize = minCodeSize + 1;
    int mask = (1 << codeSize) - 1;
    int nextFree = clear + 2;
    int previous = -1;
    int firstByte = 0;

    // Each entry is one byte (suffix) added to the end of an earlier string (prefix), so a string
    // is read by following prefixes down to a code below clear.
    std::vector<uint16_t> prefix(TABLE_SIZE, 0);
    std::vector<uint8_t> suffix(TABLE_SIZE, 0);
    for (int i = 0; i < clear; ++i)
        suffix[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
    std::vector<uint8_t> stack(TABLE_SIZE + 1);
    size_t sp = 0;
    auto push = [&](int value)
    {
        if (sp >= stack.size())
            Fail("GIF LZW string longer than its table");
        stack[sp++] = static_cast<uint8_t>(value);
    };

    uint32_t accumulator = 0;
    int bitCount = 0;
    int blockLength = 0;
    int blockPos = 0;
    bool blocksEnded = false;

    // The next code, or -1 when the data has ended.
    auto readCode = [&]() -> int
    {
        while (bitCount < codeSize)
        {
            if (blockPos >= blockLength)
            {
                if (blocksEnded || (blockLength = ReadSubBlock()) == 0)
                {
                    blocksEnded = true;
                    return -1;
                }
                blockPos = 0;
            }
            // Codes are packed from the lowest bit up. At most 11 bits wait here before a byte is
            // added, so 19 bits is the most the accumulator holds.
            accumulator |= static_cast<uint32_t>(mBlock[static_cast<size_t>(blockPos++)]) << bitCount;
            bitCount += 8;
        }
        const int code = static_cast<int>(accumulator & static_cast<uint32_t>(mask));
        accumulator >>= codeSize;
        bitCount -= codeSize;
        return code;
    };

    // Fills the stack with the next string; false when decoding stops.
    auto produce = [&]() -> bool
    {
        while (sp == 0)
        {
            int code = readCode();
            // Codes above nextFree have no entry yet. The one equal to it is let through, because
            // the string it names can be worked out below.
            if (code < 0 || code > nextFree || code == end)
                return false;
            if (code == clear)
            {
                codeSize = minCodeSize + 1;
                mask = (1 << codeSize) - 1;
                nextFree = clear + 2;
                previous = -1;
                continue;
            }
            // The first code after a clear has no string before it to extend, so it adds no table
            // entry.
            if (previous < 0)
            {
                push(suffix[static_cast<size_t>(code)]);
                previous = code;
                firstByte = code;
                continue;
            }
            const int incoming = code;
            // The code names the entry about to be made: the previous string followed by that
            // string's own first byte. That byte goes on the stack first because it has to come
            // off last.
            if (code == nextFree)
            {
                push(firstByte);
                code = previous;
            }
            // Following the prefixes gives the string from its end to its start, and popping the
            // stack puts it right again.
            while (code >= clear)
            {
                push(suffix[static_cast<size_t>(code)]);
                code = prefix[static_cast<size_t>(code)];
            }
            firstByte = suffix[static_cast<size_t>(code)];
            if (nextFree >= TABLE_SIZE)
                return false;
            push(firstByte);
            prefix[static_cast<size_t>(nextFree)] = static_cast<uint16_t>(previous);
            suffix[static_cast<size_t>(nextFree)] = static_cast<uint8_t>(firstByte);
            ++nextFree;
            // When nextFree reaches 512 under mask 511, codes grow to 10 bits and the mask becomes
            // 511 + 512 = 1023. At 4096 the width stays at 12.
            if ((nextFree & mask) == 0 && nextFree < TABLE_SIZE)
            {
                ++codeSize;
                mask += nextFree;
            }
            // The code as read is kept, since the walk above has reduced code to the first byte of
            // its string.
            previous = incoming;
        }
        return true;
    };

    const int width = image.mWidth;
    const int height = image.mHeight;
    static constexpr int PASS_START[4] = {0, 4, 2, 1};
    static constexpr int PASS_STEP[4] = {8, 8, 4, 2};
    int pass = 0;
    int row = 0;
    for (int rowsDone = 0; rowsDone < height && row < height; ++rowsDone)
    {
        uint32_t* out = image.GetBits() + static_cast<size_t>(row) * width;
        for (int x = 0; x < width; ++x)
        {
            if (!produce())
                return; // the rows decoded so far stay
            const int index = stack[--sp];
            // The transparent index is tested before the table, so it may lie past the table's
            // end.
            if (index == mTransparentIndex)
                out[x] = 0;
            else if (static_cast<size_t>(index) < mColors.size())
                out[x] = mColors[static_cast<size_t>(index)];
            else
                Fail("GIF colour index " + std::to_string(index) + " lies past its colour table of " +
                     std::to_string(mColors.size()) + " entries");
        }
        if (!interlaced)
            ++row;
        else
        {
            // In an interlaced image of height 5 the rows come in the order 0, 4, 2, 1, 3.
            row += PASS_STEP[pass];
            // Passes whose start lies outside a short image are skipped.
            while (row >= height && pass < 3)
                row = PASS_START[++pass];
        }
    }
}

std::unique_ptr<Image> DecodeGIF(std::span<const uint8_t> data, const std::string& fileName)
{
    return GifDecoder(data, fileName).Decode();
}

} // namespace ImageLib
