#include "zest/music/ModuleMusicDecoder.h"

#include "MusicTestFiles.h"

#include <gtest/gtest.h>
#include <libopenmpt/libopenmpt.hpp>
#include <sstream>

namespace
{

TEST(ModuleMusicDecoder, BlocksAreTheLibrarysOwnStereoRender)
{
    const std::vector<uint8_t> bytes = musictest::SquareModule();
    Zest::ModuleMusicDecoder decoder(bytes, "square.mod");
    ASSERT_EQ(decoder.Channels(), 2);

    std::ostringstream quiet;
    openmpt::module reference(bytes, quiet);
    reference.set_repeat_count(0);

    // Past the first row, where both notes sound: the channels are panned apart.
    constexpr uint32_t kFrames = 4096;
    for (int block = 0; block < 4; ++block)
    {
        std::vector<int16_t> got(2 * kFrames, 0x5555);
        std::vector<int16_t> expected(2 * kFrames);
        ASSERT_EQ(decoder.Read(got.data(), kFrames), kFrames) << block;
        ASSERT_EQ(
            reference.read_interleaved_stereo(Zest::ModuleMusicDecoder::kRate, kFrames, expected.data()),
            kFrames);
        // The library dithers its 16-bit output: samples agree to a step or two.
        for (uint32_t i = 0; i < 2 * kFrames; ++i)
            ASSERT_NEAR(got[i], expected[i], 2) << "block " << block << ", sample " << i;
    }
}

} // namespace
