/*
 * Turns an uncompressed 32-bit TGA held in memory into a picture of 0xAARRGGBB pixels. The header
 * fields are read first, then size, depth and length are tested, and only after that is the
 * picture allocated and filled row by row. A failed test throws, so no half-filled picture is
 * returned.
 */
#include "zest/imagefile/TgaReader.h"

#include "zest/imagefile/ImageFileError.h"

namespace ImageLib
{

namespace
{

uint32_t U16(const uint8_t* p)
{
    // Low byte first, whatever the host's own byte order: 0x40 0x01 gives 0x0140, or 320.
    return static_cast<uint32_t>(p[0] | p[1] << 8);
}

} // namespace

std::unique_ptr<Image> DecodeTGA(std::span<const uint8_t> data, const std::string& fileName)
{
    constexpr size_t HEADER_SIZE = 18;
    if (data.size() < HEADER_SIZE)
        throw ImageFileError(fileName, "TGA file shorter than its 18-byte header");
    const uint8_t* h = data.data();
    const uint32_t idLength = h[0];
    const uint32_t colorMapType = h[1];
    const uint32_t imageType = h[2];
    const uint32_t colorMapLength = U16(h + 5);
    const uint32_t colorMapEntryBits = h[7];
    const int width = static_cast<int>(U16(h + 12));
    const int height = static_cast<int>(U16(h + 14));
    const uint32_t bitsPerPixel = h[16];
    // Bit 5 of the descriptor byte says that the top row is stored first.
    const bool topDown = (h[17] & 0x20) != 0;

    if (bitsPerPixel != 32)
        throw ImageFileError(fileName,
                             "TGA has " + std::to_string(bitsPerPixel) + " bits per pixel; only 32 are read");
    // Bit 3 marks the run-length types, 9 to 11; their pixel data has no fixed length, which the
    // size test below relies on.
    if (imageType & 8)
        throw ImageFileError(fileName, "run-length compressed TGA is not read");
    if (!Image::SizeAllowed(width, height))
        throw ImageFileError(fileName, "TGA size " + std::to_string(width) + " x " + std::to_string(height) +
                                           " is empty or too large");

    // The image ID and any colour map lie between the header and the pixels.
    const size_t skip = idLength + (colorMapType ? colorMapLength * ((colorMapEntryBits + 7) / 8) : 0);
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    const size_t pixelBytes = rowBytes * static_cast<size_t>(height);
    // The first test must come first: it proves that skip fits, so the unsigned subtraction in the
    // second cannot wrap.
    if (data.size() - HEADER_SIZE < skip || data.size() - HEADER_SIZE - skip < pixelBytes)
        throw ImageFileError(fileName, "TGA file ends inside its pixel data");

    auto image = std::make_unique<Image>(width, height);
    const uint8_t* src = h + HEADER_SIZE + skip;
    for (int i = 0; i < height; ++i)
    {
        // Rows are stored bottom-up unless the descriptor says otherwise.
        uint32_t* row = image->GetBits() + static_cast<size_t>(topDown ? i : height - 1 - i) * width;
        // The source runs in stored order and only the target row is flipped: with height 3 and
        // bottom-up data, stored row 0 lands in row 2.
        const uint8_t* p = src + static_cast<size_t>(i) * rowBytes;
        // Bytes are stored blue, green, red, alpha: 10 20 30 FF becomes 0xFF302010.
        for (int x = 0; x < width; ++x, p += 4)
            row[x] = static_cast<uint32_t>(p[3]) << 24 | static_cast<uint32_t>(p[2]) << 16 |
                     static_cast<uint32_t>(p[1]) << 8 | p[0];
    }
    return image;
}

} // namespace ImageLib
