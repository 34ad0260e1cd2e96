// The fuzz harness of the object stream reader, run over its seeds as part of the tests.
#define LLVMFuzzerTestOneInput FuzzObjectStreamOneInput
#include "../../../fuzz/fuzz_object_stream.cpp"
#undef LLVMFuzzerTestOneInput

#include "support/FuzzSeeds.h"

namespace
{

TEST(ObjectStreamFuzzHarness, RunsItsSeeds)
{
    fuzztest::RunSeeds("fuzz_object_stream", "fuzz_object_stream_", FuzzObjectStreamOneInput);
}

} // namespace
