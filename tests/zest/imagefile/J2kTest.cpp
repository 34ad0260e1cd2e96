/*
 * Checks how ImageLib reads JPEG 2000 images through a replaceable codec: the real one must
 * reproduce known pixels, while a missing or unfit one must fail those images and no others. The
 * codec is state shared across ImageLib, so each test installs or frees it before loading, and the
 * fixture frees it afterwards. A failed load shows as a null image plus the text of GetLastError.
 */
#include "platform/image/J2kCodec.h"
#include "zest/imagefile/ImageLib.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace ImageLib;

namespace
{

std::string Fixture(const std::string& name)
{
    return std::string(SUNVALE_TEST_DATA_DIR) + "/images/" + name;
}

// The real codec's answer for the lossless 4 x 2 fixture: red i x 30, green 100, blue 255 - i x 30.
std::vector<uint32_t> Expected()
{
    std::vector<uint32_t> p;
    // For i = 1 this gives 0xFF1E64E1: alpha 255, red 30, green 100, blue 225. At i = 7 red is 210
    // and blue 45, so no channel spills into its neighbour.
    for (uint32_t i = 0; i < 8; ++i)
        p.push_back(0xFF000000 | (i * 30) << 16 | 100 << 8 | (255 - i * 30));
    return p;
}

// A codec that lacks an entry point or reports an old version, and counts its uses.
struct FakeCodec : platform::J2kCodec
{
    std::string missing;
    uint32_t version = 0x120000;
    // Belongs to the test, because the codec itself is moved into ImageLib and can't be asked
    // afterwards.
    int* opened;
    explicit FakeCodec(int* counter) : opened(counter) {}
    bool HasEntryPoint(const std::string& name) const override { return name != missing; }
    uint32_t GetVersion() const override { return version; }
    std::unique_ptr<platform::J2kDecoder> OpenCustom(const platform::J2kStream&) override
    {
        ++*opened;
        return nullptr;
    }
};

struct J2kFixture : testing::Test
{
    ~J2kFixture() override { FreeJ2KCodec(); }
};

} // namespace

TEST_F(J2kFixture, DecodesCodestreamsAndJp2FilesThroughTheCodec)
{
    ASSERT_NE(LoadJ2KCodec(), nullptr);
    for (const char* name : {"small.j2k", "small.jp2"})
    {
        const std::unique_ptr<Image> image = LoadImageFile(Fixture(name), false);
        ASSERT_NE(image, nullptr) << name << ": " << GetLastError();
        EXPECT_EQ(std::vector<uint32_t>(image->GetBits(), image->GetBits() + 8), Expected()) << name;
    }
    // Without an extension the readers before it find nothing, then ".j2k" answers.
    EXPECT_NE(LoadImageFile(Fixture("small"), false), nullptr);
    // Not JPEG 2000 data.
    EXPECT_EQ(LoadJ2K(Fixture("rgb8.png")), nullptr);
}

TEST_F(J2kFixture, WithoutCodecOnlyJpeg2000Fails)
{
    FreeJ2KCodec();
    EXPECT_EQ(LoadImageFile(Fixture("small.j2k"), false), nullptr);
    EXPECT_NE(GetLastError().find("no JPEG 2000 codec"), std::string::npos);
    EXPECT_NE(LoadImageFile(Fixture("rgb8.png"), false), nullptr);
}

TEST_F(J2kFixture, AnUnusableCodecIsReleasedForGood)
{
    struct Case
    {
        const char* missing;
        uint32_t version;
    };
    // The first case fails on the entry point although its version is high, the second on its
    // version, one below the fake's default of 0x120000.
    for (const Case& c : {Case{"_J2K_Decode@20", 0x200000}, Case{"", 0x11FFFF}})
    {
        int opened = 0;
        auto codec = std::make_unique<FakeCodec>(&opened);
        codec->missing = c.missing;
        codec->version = c.version;
        SetJ2KCodec(std::move(codec));
        EXPECT_EQ(LoadJ2K(Fixture("small.j2k")), nullptr);
        // The refusal must last: neither load may reach OpenCustom, which would raise the counter.
        EXPECT_EQ(LoadJ2K(Fixture("small.j2k")), nullptr);
        EXPECT_NE(GetLastError().find("no JPEG 2000 codec"), std::string::npos);
        EXPECT_EQ(opened, 0);
    }
}
