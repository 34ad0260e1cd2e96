/*
 * Exercises the PNG, JPEG, TGA and GIF decoders, the PNG and JPEG writers, and the loader that
 * picks a reader by file name, from disk and from pak archives. Broken inputs are mostly made by
 * editing fixture bytes in memory; the Decode functions must throw ImageFileError for them, while
 * the Load functions return null and leave a text in GetLastError. Tests that write files do so in
 * a TempFolder. Archives are added to one global pak interface and no test takes them out again,
 * so their entry names must not clash between tests.
 */
#include "zest/imagefile/GifDecoder.h"
#include "zest/imagefile/ImageFileError.h"
#include "zest/imagefile/ImageLib.h"
#include "zest/imagefile/PngCodec.h"
#include "zest/imagefile/TgaReader.h"
#include "zest/pak/PakAccess.h"
#include "zest/pak/PakInterface.h"
#include "zest/pak/PakWriter.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <jpeglib.h>
#include <span>
#include <string>
#include <vector>

using namespace ImageLib;
namespace fs = std::filesystem;

namespace
{

// The data folder comes from a macro that has to be defined as a string when this is built.
std::string Fixture(const std::string& name)
{
    return std::string(SUNVALE_TEST_DATA_DIR) + "/images/" + name;
}

// A file that cannot be opened gives an empty vector and no error here, so a missing fixture shows
// up later, in the test that uses the bytes.
std::vector<uint8_t> FixtureBytes(const std::string& name)
{
    std::ifstream in(Fixture(name), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Rows from top to bottom without gaps, each pixel 0xAARRGGBB.
std::vector<uint32_t> Pixels(const Image& image)
{
    return std::vector<uint32_t>(image.GetBits(), image.GetBits() + size_t(image.mWidth) * image.mHeight);
}

// A fresh folder under the test temp dir, removed at the end of the test.
struct TempFolder
{
    fs::path path;
    // Has to be created while a test runs, since current_test_info() is null outside one. The path
    // depends only on the seed and the test's name: a second TempFolder in the same test would get
    // the same path and wipe the first. Removing the folder first clears what an interrupted run
    // left behind.
    TempFolder()
    {
        path = fs::path(testing::TempDir()) /
               ("imagefile_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempFolder() { fs::remove_all(path); }
    // Does not create folders: a target such as "v1.2/leaf.jpg" needs its folder made beforehand.
    std::string Copy(const std::string& fixture, const std::string& as) const
    {
        fs::copy_file(Fixture(fixture), path / as, fs::copy_options::overwrite_existing);
        return (path / as).string();
    }
    // Only joins the names; the file need not exist. It returns a string, ready for the loaders
    // and the pak writer.
    std::string operator/(const std::string& name) const { return (path / name).string(); }
};

// The decoder refuses the bytes with an error that starts with the file name and names the fault.
template <class Decoder>
void ExpectRefused(Decoder decode, const std::vector<uint8_t>& bytes, const std::string& name,
                   const std::string& fault)
{
    // There are three outcomes: a normal return is reported as a failure, an ImageFileError has
    // its text checked, and any other exception leaves this function and fails the test through
    // the framework.
    try
    {
        decode(std::span<const uint8_t>(bytes), name);
        ADD_FAILURE() << name << " accepted, expected: " << fault;
    }
    catch (const ImageFileError& e)
    {
        const std::string text = e.what();
        // rfind with start 0 can match only at the very beginning, so this tests for the prefix
        // "name: ".
        EXPECT_EQ(text.rfind(name + ": ", 0), 0u) << text;
        EXPECT_NE(text.find(fault), std::string::npos) << text;
    }
}

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the address sanitizer with a macro of its own.
#define SUNVALE_ALLOCATION_HOOKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang announces it through __has_feature. The test is nested because a compiler without
// __has_feature could not parse the call in the condition above.
#define SUNVALE_ALLOCATION_HOOKS 1
#endif
#endif

#ifdef SUNVALE_ALLOCATION_HOOKS
// Declared by hand; the definition comes from the sanitizer's runtime library.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*));

// Atomic because the hooks run on whichever thread allocates, not just on the one running the
// test.
std::atomic<bool> gWatching{false};
std::atomic<size_t> gLargest{0};

// Runs inside the allocator, so it must not allocate anything itself and works on the two atomics
// alone.
void OnAllocation(const volatile void*, size_t size)
{
    // Raises the maximum without a lock. A failed exchange reloads seen with the current value, so
    // the loop ends when this size is stored or is no longer the larger one: if 200 and 300 race,
    // 300 remains whichever comes first.
    size_t seen = gLargest.load(std::memory_order_relaxed);
    while (gWatching.load(std::memory_order_relaxed) && size > seen &&
           !gLargest.compare_exchange_weak(seen, size, std::memory_order_relaxed))
    {
    }
}

// Nothing to do on release, but the hooks are installed as a pair.
void OnRelease(const volatile void*) {}
#endif

// The largest single allocation made while the action ran (0 without the sanitizer's hooks).
template <class Action> size_t LargestAllocationDuring(Action action)
{
#ifdef SUNVALE_ALLOCATION_HOOKS
    // Being static, this installs the hooks once for each Action type, not again on each call.
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(OnAllocation, OnRelease) != 0;
    EXPECT_TRUE(installed);
    // Reset before watching starts; the other way round, an allocation in between could be lost.
    gLargest = 0;
    gWatching = true;
    action();
    gWatching = false;
    return gLargest;
#else
    // The action still runs, so its own checks count. Only an upper bound on the returned 0 has no
    // force in such a build.
    action();
    return 0;
#endif
}

} // namespace

TEST(PngReaderTest, DecodesEveryKindToArgb)
{
    struct Case
    {
        const char* file;
        int width, height;
        std::vector<uint32_t> expected;
    };
    // Pixels are listed row by row. Transparency does not erase colour: 0x000000FF is blue with
    // alpha 0. The four greys lie 0x55 apart, so they span the full range from black to white.
    const std::vector<Case> cases = {
        {"palette.png", 3, 2, {0xFFFF0000, 0x8000FF00, 0x000000FF, 0xFFFFFFFF, 0xFFFF0000, 0x8000FF00}},
        {"grey2.png", 4, 1, {0xFF000000, 0xFF555555, 0xFFAAAAAA, 0xFFFFFFFF}},
        {"greyalpha.png", 2, 1, {0x32646464, 0xFFC8C8C8}},
        {"rgb8.png", 2, 2, {0xFF010203, 0xFF040506, 0xFFFAFBFC, 0xFF070809}},
        {"rgba16.png", 2, 1, {0xFF4080C0, 0x80102030}},
    };
    for (const Case& c : cases)
    {
        const std::unique_ptr<Image> image = LoadPNG(Fixture(c.file));
        // Stops the test here, because the lines below read through the pointer.
        ASSERT_NE(image, nullptr) << c.file << ": " << GetLastError();
        EXPECT_EQ(image->mWidth, c.width);
        EXPECT_EQ(image->mHeight, c.height);
        EXPECT_EQ(Pixels(*image), c.expected) << c.file;
    }
}

TEST(PngReaderTest, DeinterlacesAdam7)
{
    const std::unique_ptr<Image> image = LoadPNG(Fixture("interlaced.png"));
    ASSERT_NE(image, nullptr) << GetLastError();
    // Each pixel encodes its own place, x in red, y in green and x * y in blue, so one put in the
    // wrong place is noticed. Adam7 works in tiles of 8 by 8; a side of 9 also brings in
    // incomplete tiles.
    for (uint32_t y = 0; y < 9; ++y)
        for (uint32_t x = 0; x < 9; ++x)
            ASSERT_EQ(image->GetBits()[y * 9 + x], 0xFF000000 | x << 16 | y << 8 | (x * y)) << x << "," << y;
}

TEST(PngReaderTest, RefusesBrokenFilesWithTheirNameAndFault)
{
    const std::vector<uint8_t> good = FixtureBytes("rgb8.png");
    // The width is at bytes 16 to 19 and the height at 20 to 23, high byte first, after the 8-byte
    // signature and the length and type of the header chunk. The bytes 0, 1, 0, 0 read 65536.
    std::vector<uint8_t> huge = good;
    // Width and height 0x10000 each: the pixel count is far beyond the limit (CRC left as is:
    // the size test comes first).
    huge[16] = 0, huge[17] = 1, huge[18] = 0, huge[19] = 0;
    huge[20] = 0, huge[21] = 1, huge[22] = 0, huge[23] = 0;
    // One byte of the compressed pixels changed: the chunk's checksum catches it.
    std::vector<uint8_t> damaged = good;
    const std::string idat = "IDAT";
    const auto chunk = std::search(damaged.begin(), damaged.end(), idat.begin(), idat.end());
    ASSERT_LT(chunk + 8, damaged.end());
    // chunk points at the letters "IDAT", so chunk[4] and chunk[5] are the zlib header and
    // chunk[6] is the first byte of the compressed stream.
    chunk[6] ^= 0x10;
    const std::vector<std::vector<uint8_t>> broken = {
        {},
        std::vector<uint8_t>(good.begin(), good.begin() + 40), // truncated inside the header chunks
        std::vector<uint8_t>(good.begin(), good.end() - 20),   // truncated inside the image data
        {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'},
        huge,
        damaged,
    };
    for (const std::vector<uint8_t>& bytes : broken)
        ExpectRefused(DecodePNG, bytes, "broken.png", "PNG");
    // A file that does not exist gives null as well, and the error text must name it.
    EXPECT_EQ(LoadPNG(Fixture("missing.png")), nullptr);
    EXPECT_NE(GetLastError().find("missing.png"), std::string::npos);
}

// Regression seeds of the PNG fuzz harness: files of about 100 bytes whose header or text
// chunk claims hundreds of megabytes used to make the decoder allocate and clear them.
TEST(PngReaderTest, TinyFilesClaimingHugeContentsAreRefusedBeforeAllocating)
{
    struct Case
    {
        const char* seed;
        const char* fault;
    };
    // 67108864 x 1 and 8192 x 8192 are the same number of pixels, 2 to the power 26, which
    // Image::SizeAllowed still accepts. These two must therefore be refused for the little data
    // they bring, not for their size.
    const Case cases[] = {
        {"wide-row-tiny-file.png", "PNG data is too short for 67108864 x 1 pixels"},
        {"large-picture-tiny-file.png", "PNG data is too short for 8192 x 8192 pixels"},
        {"text-claims-400mb.png", "PNG"},
        {"ztext-claims-300mb.png", "PNG"},
    };
    for (const Case& c : cases)
    {
        const fs::path seed = fs::path(SUNVALE_SOURCE_DIR) / "fuzz/seeds/fuzz_image_png" / c.seed;
        std::ifstream in(seed, std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>()};
        ASSERT_LT(bytes.size(), 128u) << c.seed;
        const size_t largest =
            LargestAllocationDuring([&] { ExpectRefused(DecodePNG, bytes, c.seed, c.fault); });
        // The limit is 1 MiB. The pixels of the first two pictures alone would take 67108864 * 4
        // bytes, which is 256 MiB.
        EXPECT_LT(largest, size_t(1) << 20) << c.seed;
    }
}

TEST(PngWriterTest, WritesAndReadsBackEveryPixel)
{
    TempFolder folder;
    Image image(3, 2);
    // Includes colours under partial alpha, such as 0x12345678, which would come back changed if
    // they were multiplied by their alpha on the way.
    const std::vector<uint32_t> pixels = {0xFF010203, 0x80FFFFFF, 0x00000000,
                                          0x12345678, 0xFF000000, 0x7F7F7F7F};
    std::copy(pixels.begin(), pixels.end(), image.GetBits());
    ASSERT_TRUE(SavePNG(folder / "out.png", image));
    const std::unique_ptr<Image> back = LoadPNG(folder / "out.png");
    ASSERT_NE(back, nullptr) << GetLastError();
    EXPECT_EQ(Pixels(*back), pixels);
    // Saving does not create missing folders; it reports false.
    EXPECT_FALSE(SavePNG(folder / "no/such/folder/out.png", image));
}

TEST(JpegTest, DecodesGreyAndColourAndRoundTrips)
{
    const std::unique_ptr<Image> grey = LoadJPEG(Fixture("grey.jpg"));
    ASSERT_NE(grey, nullptr) << GetLastError();
    EXPECT_EQ(Pixels(*grey), std::vector<uint32_t>(64, 0xFF808080));

    const std::unique_ptr<Image> colour = LoadJPEG(Fixture("colour.jpg"));
    ASSERT_NE(colour, nullptr) << GetLastError();
    // JPEG is lossy, so the colour (200, 100, 50) is allowed to be off by 2, while alpha has to be
    // exactly 0xFF.
    for (uint32_t p : Pixels(*colour))
    {
        ASSERT_EQ(p >> 24, 0xFFu);
        ASSERT_NEAR(int(p >> 16 & 0xFF), 200, 2);
        ASSERT_NEAR(int(p >> 8 & 0xFF), 100, 2);
        ASSERT_NEAR(int(p & 0xFF), 50, 2);
    }

    TempFolder folder;
    Image translucent(8, 8);
    // Alpha is dropped, not applied: red 0x20 comes back near 0x20, where weighting by alpha 0x40
    // would have left about 8.
    std::fill_n(translucent.GetBits(), 64, 0x40204060);
    ASSERT_TRUE(SaveJPEG(folder / "out.jpg", translucent, 95));
    const std::unique_ptr<Image> back = LoadJPEG(folder / "out.jpg");
    ASSERT_NE(back, nullptr) << GetLastError();
    for (uint32_t p : Pixels(*back))
    {
        ASSERT_EQ(p >> 24, 0xFFu); // a saved JPEG has no alpha
        ASSERT_NEAR(int(p >> 16 & 0xFF), 0x20, 3);
        ASSERT_NEAR(int(p & 0xFF), 0x60, 3);
    }
}

// The library's own plain RGB decode of the file, as the reference for every pixel.
std::vector<uint32_t> ReferenceJpegPixels(const std::string& path)
{
    // If the file cannot be opened, the empty result fails the caller's comparison.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return {};
    jpeg_error_mgr errors{};
    jpeg_decompress_struct info{};
    // The error manager has to be in place before jpeg_create_decompress, which may already report
    // through it. The library's standard handler ends the process on a fatal error, so this helper
    // suits only files known to be good.
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    // Set between reading the header, which fills in the defaults, and starting the decompression,
    // which acts on them.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    // output_width and output_height are settled by jpeg_start_decompress, so the buffer cannot be
    // sized earlier.
    std::vector<uint8_t> rgb(size_t(info.output_width) * info.output_height * 3);
    // jpeg_read_scanlines advances output_scanline itself; that ends the loop and moves the row
    // pointer along.
    while (info.output_scanline < info.output_height)
    {
        JSAMPROW at = rgb.data() + size_t(info.output_scanline) * info.output_width * 3;
        jpeg_read_scanlines(&info, &at, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    std::vector<uint32_t> pixels;
    for (size_t i = 0; i < rgb.size(); i += 3)
        pixels.push_back(0xFF000000u | uint32_t(rgb[i]) << 16 | uint32_t(rgb[i + 1]) << 8 | rgb[i + 2]);
    return pixels;
}

// The decode writes the library's colour conversion straight into the picture's rows: a picture of
// odd size with varied colours must come out exactly as the library's plain RGB decode.
TEST(JpegTest, ColourDecodesExactlyAsTheLibrarysRgbOutput)
{
    // The factors keep each channel within a byte: 36 * 7 = 252 and 18 * 13 = 234, and x * y is
    // masked.
    Image source(37, 19);
    for (int y = 0; y < 19; ++y)
        for (int x = 0; x < 37; ++x)
            source.GetBits()[y * 37 + x] =
                0xFF000000u | uint32_t(x * 7) << 16 | uint32_t(y * 13) << 8 | uint32_t((x * y) & 0xFF);
    TempFolder folder;
    ASSERT_TRUE(SaveJPEG(folder / "varied.jpg", source, 90));
    std::ifstream in(folder / "varied.jpg", std::ios::binary);
    const std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
    // A refusal would throw instead of returning null, so the result is used without a null check.
    const std::unique_ptr<Image> decoded = DecodeJPEG(bytes, "varied.jpg");
    ASSERT_EQ(decoded->mWidth, 37);
    ASSERT_EQ(decoded->mHeight, 19);
    EXPECT_EQ(Pixels(*decoded), ReferenceJpegPixels(folder / "varied.jpg"));
}

TEST(JpegTest, RefusesBrokenFiles)
{
    const std::vector<uint8_t> good = FixtureBytes("colour.jpg");
    // Each input is paired with a piece of text its error must contain, so a refusal for a
    // different reason fails the test.
    const std::vector<std::pair<std::vector<uint8_t>, const char*>> broken = {
        {{}, "empty"},
        {std::vector<uint8_t>(good.begin(), good.begin() + 30), "bad JPEG data"},
        {{0xFF, 0xD8, 0xFF, 0xFF, 0x00}, "bad JPEG data"},
        {FixtureBytes("cmyk.jpg"), "CMYK"},
    };
    for (const auto& [bytes, fault] : broken)
        ExpectRefused(DecodeJPEG, bytes, "bad.jpg", fault);
    // Data that ends inside the scan still yields the picture (the rest is filled in).
    const std::unique_ptr<Image> cut =
        DecodeJPEG(std::vector<uint8_t>(good.begin(), good.end() - 4), "cut.jpg");
    EXPECT_EQ(cut->mWidth, 16);
    EXPECT_TRUE(cut->mIncomplete) << "a caller that needs the whole picture can tell";
    // The counterpart: complete data must leave the flag off.
    EXPECT_FALSE(DecodeJPEG(good, "whole.jpg")->mIncomplete);
    for (uint32_t p : Pixels(*cut))
        ASSERT_EQ(p >> 24, 0xFFu) << "the filled-in rows are opaque too";
}

TEST(TgaTest, Reads32BitBottomUpAndRefusesTheRest)
{
    const std::unique_ptr<Image> image = LoadTGA(Fixture("bottomup.tga"));
    ASSERT_NE(image, nullptr) << GetLastError();
    // Listed from the top row down, although a bottom-up file stores its lowest row first.
    EXPECT_EQ(Pixels(*image), (std::vector<uint32_t>{0x00000000, 0xFF102030, 0xFF0000FF, 0x80FFFFFF}));

    EXPECT_EQ(LoadTGA(Fixture("rgb24.tga")), nullptr);
    EXPECT_NE(GetLastError().find("24 bits per pixel"), std::string::npos);

    std::vector<uint8_t> bytes = FixtureBytes("bottomup.tga");
    // A TGA header has 18 bytes, so 10 end inside it. shortPixels lacks only the last byte of the
    // last pixel.
    const std::vector<uint8_t> shortHeader(bytes.begin(), bytes.begin() + 10);
    const std::vector<uint8_t> shortPixels(bytes.begin(), bytes.end() - 1);
    std::vector<uint8_t> huge = bytes;
    huge[12] = huge[13] = huge[14] = huge[15] = 0xFF; // 65535 x 65535 announced, 16 bytes given
    for (const auto& bad : {shortHeader, shortPixels, huge})
        EXPECT_THROW(DecodeTGA(bad, "bad.tga"), ImageFileError);
}

TEST(GifTest, DecodesTransparencyInterlacingAndLocalTables)
{
    struct Case
    {
        const char* file;
        std::vector<uint32_t> expected;
    };
    // Two pixels per row, with the row number times 16 in red, so a row put in the wrong place
    // shows its number.
    std::vector<uint32_t> rows10, rows3;
    for (uint32_t r = 0; r < 10; ++r)
        rows10.insert(rows10.end(), 2, 0xFF000000 | (r * 16) << 16);
    // With three rows the second interlace pass, which starts at row 4, is empty, and the rows are
    // stored in the order 0, 2, 1. The reader has to step over a pass without rows.
    for (uint32_t r = 0; r < 3; ++r)
        rows3.insert(rows3.end(), 2, 0xFF000000 | (r * 16) << 16);
    // Transparent pixels come out as 0, without the colour of their table entry.
    const std::vector<Case> cases = {
        {"transparent.gif", {0xFFFF0000, 0xFF00FF00, 0, 0xFFFFFFFF, 0, 0, 0xFF00FF00, 0xFFFF0000}},
        {"interlaced.gif", rows10},
        {"interlaced3.gif", rows3},
        {"local.gif", {0xFF0A141E, 0xFF28323C}}, // and the second frame is never read
    };
    for (const Case& c : cases)
    {
        const std::unique_ptr<Image> image = LoadGIF(Fixture(c.file));
        ASSERT_NE(image, nullptr) << c.file << ": " << GetLastError();
        EXPECT_EQ(Pixels(*image), c.expected) << c.file;
    }
}

TEST(GifTest, ClearCodeMidStreamAndDataThatEndsEarly)
{
    std::vector<uint32_t> expected;
    for (uint32_t y = 0; y < 16; ++y)
        for (uint32_t x = 0; x < 16; ++x)
            expected.push_back(0xFF000000 | (((x * 7 + y * 3) % 16) * 16) << 16);
    const std::vector<uint8_t> bytes = FixtureBytes("pattern.gif");
    EXPECT_EQ(Pixels(*DecodeGIF(bytes, "pattern.gif")), expected);

    // Cut the data half way: the first rows stay, the rest is transparent black.
    const std::unique_ptr<Image> cut =
        DecodeGIF(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 100), "cut.gif");
    const std::vector<uint32_t> p = Pixels(*cut);
    // Only the first row is compared, because how far the shortened data reaches beyond it is not
    // fixed here. The last pixel stands for the part that was never decoded.
    EXPECT_TRUE(std::equal(p.begin(), p.begin() + 16, expected.begin()));
    EXPECT_EQ(p.back(), 0u);
}

TEST(GifTest, RefusesBrokenFiles)
{
    const std::vector<uint8_t> good = FixtureBytes("transparent.gif");
    std::vector<uint8_t> noSize = good;
    const size_t descriptor = 42; // ',' of the image descriptor
    // The edits below rely on fixed offsets, so a changed fixture stops the test here.
    ASSERT_EQ(noSize[descriptor], ',');
    // After ',' come two bytes each for left and top, which puts the width at offsets 5 and 6.
    noSize[descriptor + 5] = noSize[descriptor + 6] = 0; // width 0
    std::vector<uint8_t> bigCodeSize = good;
    // The descriptor is 10 bytes long with its ',', and with no local colour table the code size
    // follows at offset 10. Codes start one bit wider than that size and may not exceed 12 bits,
    // so 12 cannot work.
    bigCodeSize[descriptor + 10] = 12;
    // Cut before the image descriptor at 42 and closed with the trailer ';', so the file ends
    // properly but holds no picture.
    std::vector<uint8_t> trailerOnly(good.begin(), good.begin() + 25);
    trailerOnly.push_back(';');
    // The 15-byte input ends two bytes into the colour table, after 13 bytes of signature and
    // screen descriptor.
    const std::vector<std::pair<std::vector<uint8_t>, const char*>> broken = {
        {{'G', 'I', 'F', '8', '8', 'a'}, "signature"},
        {trailerOnly, "no image"},
        {std::vector<uint8_t>(good.begin(), good.begin() + 15), "colour table"},
        {noSize, "empty or too large"},
        {bigCodeSize, "code size"},
        {FixtureBytes("badindex.gif"), "colour index 3"},
    };
    for (const auto& [bytes, fault] : broken)
        ExpectRefused(DecodeGIF, bytes, "bad.gif", fault);
}

TEST(LoadImageFileTest, PicksReadersByExtensionOrTriesThemInOrder)
{
    TempFolder folder;
    folder.Copy("rgb8.png", "tree.png");
    EXPECT_EQ(LoadImageFile(folder / "tree", false)->GetBits()[0], 0xFF010203u);
    // The letter case of the extension must not matter, neither for choosing the reader nor for
    // finding tree.png.
    EXPECT_EQ(LoadImageFile(folder / "tree.PNG", false)->GetBits()[0], 0xFF010203u);
    // A given extension is binding: tree.png exists, but it is not tried in place of a missing
    // JPEG or GIF.
    EXPECT_EQ(LoadImageFile(folder / "tree.jpeg", false), nullptr);
    EXPECT_EQ(LoadImageFile(folder / "tree.gif", false), nullptr);

    folder.Copy("bottomup.tga", "tree.tga"); // tga comes first
    EXPECT_EQ(LoadImageFile(folder / "tree", false)->mWidth, 2);
    // Both pictures are two pixels wide, so it is this pixel that tells them apart: the PNG has
    // 0xFF040506 here.
    EXPECT_EQ(LoadImageFile(folder / "tree", false)->GetBits()[1], 0xFF102030u);

    // A dot in a folder name is not an extension.
    fs::create_directories(folder.path / "v1.2");
    folder.Copy("grey.jpg", "v1.2/leaf.jpg");
    EXPECT_EQ(LoadImageFile(folder / "v1.2/leaf", false)->GetBits()[0], 0xFF808080u);
}

TEST(LoadImageFileTest, MergesAlphaCompanions)
{
    TempFolder folder;
    folder.Copy("rgb8.png", "tree.png");
    // Companion "_tree.png": blue channel becomes alpha.
    Image mask(2, 2);
    // The blues 0x10, 0xFF, 0x00 and 0x80 become the four alphas. The other channels differ from
    // blue in places, so taking alpha from the wrong one shows.
    const uint32_t maskPixels[4] = {0xFF000010, 0xFF0000FF, 0xFF000000, 0xFFFFFF80};
    std::copy(maskPixels, maskPixels + 4, mask.GetBits());
    ASSERT_TRUE(SavePNG(folder / "_tree.png", mask));
    EXPECT_EQ(Pixels(*LoadImageFile(folder / "tree.png", true)),
              (std::vector<uint32_t>{0x10010203, 0xFF040506, 0x00FAFBFC, 0x80070809}));

    // The other companion name, tried with every extension; a wrong size is ignored.
    fs::remove(folder.path / "_tree.png");
    // This companion is 8 by 8 against 2 by 2, so the picture keeps its own alpha of 0xFF.
    folder.Copy("grey.jpg", "tree_.jpg");
    EXPECT_EQ(Pixels(*LoadImageFile(folder / "tree.png", true))[0], 0xFF010203u);

    // Only the companion: the compose colour with the companion's blue as alpha.
    ASSERT_TRUE(SavePNG(folder / "_leaf.png", mask));
    // There is no leaf.png, only its companion, so the colour has to come from this global.
    gAlphaComposeColor = 0x123456;
    const std::unique_ptr<Image> alphaOnly = LoadImageFile(folder / "leaf.png", true);
    // Put back before the assertions, since one that fails leaves the test and the changed colour
    // would reach later loads.
    gAlphaComposeColor = 0xFFFFFF;
    ASSERT_NE(alphaOnly, nullptr);
    EXPECT_EQ(Pixels(*alphaOnly), (std::vector<uint32_t>{0x10123456, 0xFF123456, 0x00123456, 0x80123456}));
}

TEST(ImageTest, SizeLimits)
{
    struct Case
    {
        int64_t w, h;
        bool allowed;
    };
    // The limit is on the product: 8192 x 8192 and 2^26 x 1 both pass with 67108864 pixels, and
    // 8193 x 8192 is too many. -1 x -1 has a product of 1, so the sides need their own test, and
    // 65535 x 65535 does not fit into a signed 32-bit number, hence int64_t.
    for (const Case& c : std::vector<Case>{{1, 1, true},
                                           {8192, 8192, true},
                                           {8193, 8192, false},
                                           {0, 5, false},
                                           {-1, -1, false},
                                           {65535, 65535, false},
                                           {int64_t(1) << 26, 1, true}})
        EXPECT_EQ(Image::SizeAllowed(c.w, c.h), c.allowed) << c.w << " x " << c.h;
}

TEST(LoadImageFileTest, ReadsImagesOutOfPakArchives)
{
    TempFolder folder;
    Zest::PakWriter writer;
    std::string error;
    // Stored with backslashes and looked up below with forward slashes, for the leaf also in other
    // letter case: the archive must treat these as the same name.
    ASSERT_TRUE(writer.AddFile(Fixture("rgb8.png"), "packed\\tree.png", &error)) << error;
    ASSERT_TRUE(writer.AddFile(Fixture("transparent.gif"), "packed\\leaf.gif", &error)) << error;
    ASSERT_TRUE(writer.Write(folder / "images.pak", &error)) << error;
    ASSERT_NE(Zest::gPakInterfaceInstance, nullptr);
    ASSERT_TRUE(Zest::gPakInterfaceInstance->AddPakFile(folder / "images.pak", &error)) << error;

    // Without an extension the readers are tried on archive entries just as on files.
    const std::unique_ptr<Image> tree = LoadImageFile("packed/tree", false);
    ASSERT_NE(tree, nullptr) << GetLastError();
    EXPECT_EQ(tree->GetBits()[3], 0xFF070809u);
    const std::unique_ptr<Image> leaf = LoadImageFile("PACKED/Leaf.GIF", false);
    ASSERT_NE(leaf, nullptr) << GetLastError();
    EXPECT_EQ(leaf->GetBits()[2], 0u);
}

// A picture in an archive finds its alpha companion in the archive, or on disk in a folder whose
// letter case differs from the picture's.
TEST(LoadImageFileTest, FindsCompanionsInTheArchiveOrOnDisk)
{
    TempFolder folder;
    Image mask(2, 2);
    const uint32_t maskPixels[4] = {0xFF000010, 0xFF0000FF, 0xFF000000, 0xFFFFFF80};
    std::copy(maskPixels, maskPixels + 4, mask.GetBits());
    ASSERT_TRUE(SavePNG(folder / "mask.png", mask));
    Zest::PakWriter writer;
    std::string error;
    // The entries carry the full path of the temporary folder, so the paths loaded below match
    // them although neither tree.png exists on disk.
    for (const char* name : {"inpak/tree.png", "ondisk/tree.png"})
        ASSERT_TRUE(writer.AddFile(Fixture("rgb8.png"), folder / name, &error)) << error;
    // This companion is in the archive and uses the trailing form of the name, tree_; the one on
    // disk below uses the leading form, _tree.
    ASSERT_TRUE(writer.AddFile(folder / "mask.png", folder / "inpak/tree_.png", &error)) << error;
    ASSERT_TRUE(writer.Write(folder / "companions.pak", &error)) << error;
    ASSERT_TRUE(Zest::gPakInterfaceInstance->AddPakFile(folder / "companions.pak", &error)) << error;
    // The picture is stored under "ondisk", the companion lies in "OnDisk": finding it takes a
    // search that ignores case, also where the file system does not.
    fs::create_directories(folder.path / "OnDisk");
    fs::copy_file(folder.path / "mask.png", folder.path / "OnDisk/_tree.png");

    const std::vector<uint32_t> merged{0x10010203, 0xFF040506, 0x00FAFBFC, 0x80070809};
    for (const char* name : {"inpak/tree.png", "ondisk/tree.png"})
    {
        const std::unique_ptr<Image> image = LoadImageFile(folder / name, true);
        ASSERT_NE(image, nullptr) << name << ": " << GetLastError();
        EXPECT_EQ(Pixels(*image), merged) << name;
    }
}

// Files are read whole whatever their size, from disk or archive, around the reader's 64 KiB steps.
TEST(LoadImageFileTest, ReadsFilesLargerThanOneReadStep)
{
    TempFolder folder;
    Image noise(160, 160);
    // Noise hardly compresses, so 160 * 160 pixels with three random bytes each, 76800 bytes in
    // all, stay above 64 KiB as a PNG.
    uint32_t state = 12345;
    for (uint32_t& pixel : std::span(noise.GetBits(), 160 * 160))
    {
        state = state * 214013 + 2531011;
        pixel = state | 0xFF000000u;
    }
    ASSERT_TRUE(SavePNG(folder / "noise.png", noise));
    // Makes sure the file really is longer than one read step; a better compression would
    // otherwise empty the test of its meaning.
    ASSERT_GT(fs::file_size(folder.path / "noise.png"), 65536u);
    Zest::PakWriter writer;
    std::string error;
    ASSERT_TRUE(writer.AddFile(folder / "noise.png", folder / "packedbig/noise.png", &error)) << error;
    ASSERT_TRUE(writer.Write(folder / "big.pak", &error)) << error;
    ASSERT_TRUE(Zest::gPakInterfaceInstance->AddPakFile(folder / "big.pak", &error)) << error;

    // The first name exists on disk, the second only in the archive, so both ways of reading are
    // compared with the same pixels.
    for (const char* name : {"noise.png", "packedbig/noise.png"})
    {
        const std::unique_ptr<Image> image = LoadImageFile(folder / name, false);
        ASSERT_NE(image, nullptr) << name << ": " << GetLastError();
        EXPECT_EQ(Pixels(*image), Pixels(noise)) << name;
    }
}
