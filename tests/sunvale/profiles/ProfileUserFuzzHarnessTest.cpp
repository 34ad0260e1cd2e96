// The fuzz harness of the player profile file, run over its seeds as part of the tests.
#define LLVMFuzzerTestOneInput FuzzProfileUserOneInput
#include "../../../fuzz/fuzz_profile_user.cpp"
#undef LLVMFuzzerTestOneInput

#include "support/FuzzSeeds.h"

namespace
{

TEST(ProfileUserFuzzHarness, RunsItsSeeds)
{
    fuzztest::RunSeeds("fuzz_profile_user", "fuzz_profile_user_", FuzzProfileUserOneInput);
}

} // namespace
