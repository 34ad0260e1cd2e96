// The fuzz harness of the HTTP answer, run over its seeds as part of the tests.
#define LLVMFuzzerTestOneInput FuzzHttpOneInput
#include "../../../fuzz/fuzz_http.cpp"
#undef LLVMFuzzerTestOneInput

#include "support/FuzzSeeds.h"

namespace
{

TEST(HttpFuzzHarness, RunsItsSeeds)
{
    fuzztest::RunSeeds("fuzz_http", "fuzz_http_", FuzzHttpOneInput);
}

} // namespace
