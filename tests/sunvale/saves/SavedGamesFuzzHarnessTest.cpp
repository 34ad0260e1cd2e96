// The saved games fuzz harness, run over its seeds as part of the tests.
#define LLVMFuzzerTestOneInput FuzzSavedGamesOneInput
#include "../../../fuzz/fuzz_saved_games.cpp"
#undef LLVMFuzzerTestOneInput

#include "support/FuzzSeeds.h"

#include <fstream>
#include <iterator>

namespace
{

TEST(SavedGamesFuzzHarness, RunsItsSeedsAndLeavesNoFilesBehind)
{
    fuzztest::RunSeeds("fuzz_saved_games", "fuzz_saved_games_", FuzzSavedGamesOneInput);
}

// The way-map seed is a real autosave behind the selector byte of a game: it is read as far as
// its farm's way map, whose columns without rows are refused there.
TEST(SavedGamesFuzzHarness, TheWayMapSeedReachesTheWayMapCheck)
{
    std::ifstream file(std::string(SUNVALE_SOURCE_DIR) +
                           "/fuzz/seeds/fuzz_saved_games/autosave_waymap_zero_rows",
                       std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(file), {});
    ASSERT_EQ(bytes.size(), 8018u);
    ASSERT_EQ(bytes[0] % 2, 0) << "the selector picks a game";
    std::stringbuf buffer(bytes.substr(1), std::ios_base::in);
    std::string fault;
    try
    {
        tavok::io::IStream in(&buffer);
        in.read_header();
        read_game(in);
    }
    catch (const std::exception& error)
    {
        fault = error.what();
    }
    EXPECT_NE(fault.find("Way map record disagrees with itself"), std::string::npos) << fault;
}

} // namespace
