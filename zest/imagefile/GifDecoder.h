#pragma once

#include "zest/imagefile/Image.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace ImageLib
{

// Decodes the first image of a GIF87a or GIF89a file with its own LZW decoder, honouring
// interlacing and the transparent index. Refusals throw ImageFileError naming the file; data
// that ends early or holds a bad code still yields the rows decoded so far.
class GifDecoder
{
public:
    GifDecoder(std::span<const uint8_t> data, std::string fileName);

    std::unique_ptr<Image> Decode();

private:
    static constexpr int TABLE_SIZE = 4096;

    int ReadByte();
    int ReadU16();
    std::vector<uint8_t> ReadBytes(size_t count);
    // Reads the next data sub-block into mBlock; returns its length (0 at the end).
    int ReadSubBlock();
    std::vector<uint32_t> ReadColorTable(int flags);
    void DecodePixels(Image& image, bool interlaced);
    [[noreturn]] void Fail(const std::string& fault) const;

    std::span<const uint8_t> mData;
    size_t mPos = 0;
    std::string mFileName;
    int mTransparentIndex = -1;
    std::vector<uint32_t> mColors;
    std::array<uint8_t, 256> mBlock{};
};

// Convenience over GifDecoder.
std::unique_ptr<Image> DecodeGIF(std::span<const uint8_t> data, const std::string& fileName);

} // namespace ImageLib
