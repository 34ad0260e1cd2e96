// The game's log would take every input's warnings into a file beside the harness: gigabytes in a
// ten-minute run. The fuzz programs run with the log off; the tests that run the seeds keep it,
// as they never link this file.
#include "tavok/log/LogChannel.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    tavok::switch_log_off();
    return 0;
}
