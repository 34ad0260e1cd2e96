// The fuzz harness of the engine's text file layer, run over its seeds as part of the tests.
#define LLVMFuzzerTestOneInput FuzzTextFileOneInput
#include "../../../fuzz/fuzz_text_file.cpp"
#undef LLVMFuzzerTestOneInput

#include "support/FuzzSeeds.h"
#include "tavok/log/LogChannelFlags.h"

namespace
{

TEST(TextFileFuzzHarness, RunsItsSeeds)
{
    // The harness silences the log for good; later tests of this program read it.
    const tavok::LogChannelFlags global = tavok::log_global_filter();
    const tavok::LogChannelFlags defaults = tavok::log_default_flags();
    fuzztest::RunSeeds("fuzz_text_file", "fuzz_text_file_", FuzzTextFileOneInput);
    tavok::log_global_filter() = global;
    tavok::log_default_flags() = defaults;
}

} // namespace
