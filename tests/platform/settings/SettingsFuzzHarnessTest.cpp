// The fuzz harness of the settings file parser, run over its seeds as part of the tests.
#define LLVMFuzzerTestOneInput FuzzSettingsOneInput
#include "../../../fuzz/fuzz_settings.cpp"
#undef LLVMFuzzerTestOneInput

#include "support/FuzzSeeds.h"

namespace
{

TEST(SettingsFuzzHarness, RunsItsSeeds)
{
    fuzztest::RunSeeds("fuzz_settings", "fuzz_settings_", FuzzSettingsOneInput);
}

} // namespace
