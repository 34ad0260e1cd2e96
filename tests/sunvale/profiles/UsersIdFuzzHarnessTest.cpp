// The fuzz harness of the profile list, run over its seeds as part of the tests.
#define LLVMFuzzerTestOneInput FuzzUsersIdOneInput
#include "../../../fuzz/fuzz_users_id.cpp"
#undef LLVMFuzzerTestOneInput

#include "support/FuzzSeeds.h"

namespace
{

TEST(UsersIdFuzzHarness, RunsItsSeeds)
{
    fuzztest::RunSeeds("fuzz_users_id", "fuzz_users_id_", FuzzUsersIdOneInput);
}

} // namespace
