// The fuzz harness of the log level file, run over its seeds as part of the tests.
#define LLVMFuzzerTestOneInput FuzzLogIniOneInput
#include "../../../fuzz/fuzz_log_ini.cpp"
#undef LLVMFuzzerTestOneInput

#include "support/FuzzSeeds.h"

namespace
{

TEST(LogIniFuzzHarness, RunsItsSeeds)
{
    fuzztest::RunSeeds("fuzz_log_ini", "fuzz_log_ini_", FuzzLogIniOneInput);
}

} // namespace
