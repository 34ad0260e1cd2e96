/*
 * Checks the two sources of animation frames: files holding a record for each frame, and images
 * cut into an even grid. The file tests build their bytes by hand with anim_file, so loading and
 * saving are compared with a layout written independently of the loader. Damaged files must raise
 * io::Failure with the path in front, while a file that does not exist just makes load return
 * false. A failed load must leave the frames loaded earlier in place.
 */
#include "lumo/anim/AnimationOptimizedData.h"
#include "lumo/anim/AnimationRegularData.h"
#include "tavok/io/Failure.h"
#include "tavok/properties/TempFiles.h"
#include "zest/graphics/Image.h"

#include <gtest/gtest.h>

namespace tavok::lumo
{
namespace
{

using math::Dimensions2;
using test::read_file;
using test::TempDir;
using test::write_file;

// Writes the lowest byte first whatever the machine's byte order, so 2 becomes 02 00 00 00. The
// cast to unsigned gives negative values their plain bit pattern: -2 becomes FE FF FF FF.
void put32(std::string& out, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>(static_cast<uint32_t>(value) >> (8 * i)));
}

// A frame file laid out by hand: header, version byte, count (with the -2 marker when asked),
// 25-byte frame records of source min, max and offset, frame box.
std::string anim_file(const std::vector<AnimationFrame>& frames, Dimensions2<int> box, bool marker = false)
{
    // The text takes 17 bytes, the number after it 4 and the zero byte 1, so the count begins at
    // offset 22. DamagedFieldsAreToldByName patches and cuts files by these offsets.
    std::string out = "tavok::io::Stream";
    put32(out, 2);
    out.push_back('\0');
    // The marker goes in front of the real count and does not replace it; a reader that meets -2
    // has to read one more number.
    if (marker)
        put32(out, -2);
    put32(out, static_cast<int32_t>(frames.size()));
    for (const AnimationFrame& f : frames)
    {
        out.push_back('\0');
        for (int v : {f.source.min().x(), f.source.min().y(), f.source.max().x(), f.source.max().y(),
                      f.offset.x(), f.offset.y()})
            put32(out, v);
    }
    put32(out, box.width());
    put32(out, box.height());
    return out;
}

const std::vector<AnimationFrame> golden_frames = {
    {{3, 4}, {0, 0, 20, 30}},
    {{-1, 7}, {20, 0, 45, 28}},
    {{0, 0}, {45, 0, 46, 1}},
};

// Gives the failure's message, or "<loaded>" when nothing was thrown. The result of load is not
// looked at, so a file that is merely missing would also give "<loaded>".
std::string failure_of(AnimationOptimizedData& data, const std::string& path)
{
    try
    {
        data.load(path);
    }
    catch (const io::Failure& failure)
    {
        return failure.what();
    }
    return "<loaded>";
}

TEST(AnimationOptimizedData, AGoldenFileReadsBackExactlyAndSavesTheSameBytes)
{
    const TempDir dir;
    const std::string golden = anim_file(golden_frames, {64, 48});
    // 26 bytes up to the end of the count, 25 for each of three frames and 8 for the box: 109 in
    // all. A slip in the helper stops the test here, before the loader is blamed.
    ASSERT_EQ(golden.size(), 26u + 25u * 3u + 8u);
    write_file(dir.path("walk_anim.dat"), golden);

    AnimationOptimizedData data;
    ASSERT_TRUE(data.load(dir.path("walk_anim.dat")));
    ASSERT_EQ(data.frame_count(), 3);
    for (unsigned i = 0; i < 3; ++i)
        EXPECT_EQ(data.frame(i), golden_frames[i]) << i;
    EXPECT_EQ(data.frame_size(), Dimensions2<int>(64, 48));
    // An index past the last frame gives a default frame.
    EXPECT_EQ(data.frame(3), AnimationFrame{});

    ASSERT_TRUE(data.save(dir.path("copy_anim.dat")));
    EXPECT_EQ(read_file(dir.path("copy_anim.dat")), golden);
    // A folder that does not exist makes save return false; it neither throws nor creates the
    // folder.
    EXPECT_FALSE(data.save(dir.path("no/such/folder/x_anim.dat")));
}

TEST(AnimationOptimizedData, CountFormsAndEmptyAnimations)
{
    const TempDir dir;
    const struct
    {
        std::string bytes;
        int frames;
        Dimensions2<int> box;
    } cases[] = {
        {anim_file(golden_frames, {10, 11}, true), 3, {10, 11}},
        {anim_file({}, {32, 16}), 0, {32, 16}},
        {anim_file({}, {16777216, 16777216}), 0, {16777216, 16777216}}, // the largest box
    };
    for (const auto& c : cases)
    {
        write_file(dir.path("a_anim.dat"), c.bytes);
        AnimationOptimizedData data;
        ASSERT_TRUE(data.load(dir.path("a_anim.dat")));
        EXPECT_EQ(data.frame_count(), c.frames);
        EXPECT_EQ(data.frame_size(), c.box);
        // An animation without frames keeps its box, yet asking for frame 0 must still be harmless
        // and give the default frame.
        EXPECT_EQ(data.frame(0), c.frames ? golden_frames[0] : AnimationFrame{});
    }
    AnimationOptimizedData data;
    EXPECT_FALSE(data.load(dir.path("missing_anim.dat")));
}

TEST(AnimationOptimizedData, AFileCutAtAnyByteFailsNamingTheFileAndKeepsTheOldData)
{
    const TempDir dir;
    const std::string golden = anim_file(golden_frames, {64, 48});
    AnimationOptimizedData data;
    write_file(dir.path("whole_anim.dat"), golden);
    ASSERT_TRUE(data.load(dir.path("whole_anim.dat")));

    const std::string cut = dir.path("cut_anim.dat");
    // Tries each shorter length from 0 to 108 on the same object, so the three frames checked
    // below are the ones left from the whole file.
    for (size_t size = 0; size < golden.size(); ++size)
    {
        write_file(cut, golden.substr(0, size));
        const std::string failure = failure_of(data, cut);
        // rfind with start 0 can match only at the beginning, which makes this a test of the
        // prefix.
        EXPECT_EQ(failure.rfind(cut + ": ", 0), 0u) << size << ": " << failure;
        ASSERT_EQ(data.frame_count(), 3) << size;
        EXPECT_EQ(data.frame_size(), Dimensions2<int>(64, 48)) << size;
    }
}

TEST(AnimationOptimizedData, DamagedFieldsAreToldByName)
{
    const TempDir dir;
    std::string huge = anim_file({}, {1, 1});
    // Overwrites the count at offset 22 with 2147483647, lowest byte first, while no frame follows
    // it.
    huge.replace(22, 4, "\xff\xff\xff\x7f");
    // The cuts are chosen by offset. 24 bytes end halfway through the count; 60 leave 34 after it,
    // room for one record of 25 but not three, so the count itself is refused; 5 end within the
    // header text. The widest frame runs from the smallest int to the largest, so its width would
    // overflow an int.
    const struct
    {
        std::string bytes;
        std::string fault;
    } cases[] = {
        {huge, "frame count 2147483647 is more than the file holds"},
        {anim_file({}, {-4, 2}), "negative frame box size"},
        {anim_file({}, {1, 1}).substr(0, 24), "animation data ends before its frame count"},
        {anim_file(golden_frames, {1, 1}).substr(0, 60), "frame count 3 is more than the file holds"},
        {anim_file(golden_frames, {1, 1}).substr(0, 5),
         "the file ends early ('" + dir.path("bad_anim.dat") + "')"},
        // Sizes and placements the drawing code works out must fit in an int.
        {anim_file({golden_frames[0], {{0, 0}, {-2147483647 - 1, 0, 2147483647, 1}}}, {1, 1}),
         "frame 1 has a coordinate out of range"},
        {anim_file({{{0, -16777217}, {0, 0, 1, 1}}}, {1, 1}), "frame 0 has a coordinate out of range"},
        {anim_file({}, {16777217, 1}), "frame box size out of range"},
    };
    for (const auto& c : cases)
    {
        const std::string path = dir.path("bad_anim.dat");
        write_file(path, c.bytes);
        AnimationOptimizedData data;
        EXPECT_EQ(failure_of(data, path), path + ": " + c.fault);
    }
}

// Only the size and the grid are set, which is what the frame cutting is tested on; no pixels are
// supplied.
Zest::Image image(int width, int height, int columns, int rows)
{
    Zest::Image result;
    result.mWidth = width;
    result.mHeight = height;
    result.mNumCols = columns;
    result.mNumRows = rows;
    return result;
}

TEST(AnimationRegularData, CutsTheImageDownEachColumnFirst)
{
    // Cells are 200 / 4 by 100 / 2. Numbering goes down a column before moving right, so frame 7
    // is column 3, row 1, with its corner at (150, 50).
    const Zest::Image strip = image(200, 100, 4, 2);
    const AnimationRegularData data(&strip);
    ASSERT_EQ(data.frame_count(), 8);
    EXPECT_EQ(data.frame_size(), Dimensions2<int>(50, 50));
    EXPECT_EQ(data.frame(0), (AnimationFrame{{0, 0}, {0, 0, 50, 50}}));
    EXPECT_EQ(data.frame(1), (AnimationFrame{{0, 0}, {0, 50, 50, 100}}));
    EXPECT_EQ(data.frame(2), (AnimationFrame{{0, 0}, {50, 0, 100, 50}}));
    EXPECT_EQ(data.frame(7), (AnimationFrame{{0, 0}, {150, 50, 200, 100}}));
    EXPECT_EQ(data.frame(8), AnimationFrame{});

    // 205 / 4 gives 51 and the odd pixel is dropped. Zero or negative columns count as one, so the
    // whole image is a single frame.
    const struct
    {
        Zest::Image image;
        int frames;
        Dimensions2<int> box;
    } cases[] = {
        {image(205, 100, 4, 1), 4, {51, 100}},
        {image(30, 20, 0, 0), 1, {30, 20}},
        {image(30, 20, -2, 1), 1, {30, 20}},
    };
    for (const auto& c : cases)
    {
        const AnimationRegularData grid(&c.image);
        EXPECT_EQ(grid.frame_count(), c.frames);
        EXPECT_EQ(grid.frame_size(), c.box);
    }
    // No image at all gives no frames.
    EXPECT_EQ(AnimationRegularData(nullptr).frame_count(), 0);
}

} // namespace
} // namespace tavok::lumo
