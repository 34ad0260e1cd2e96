// The level file beside the executable is outside data: any bytes must parse without harm.
#include "tavok/error/Exception.h"
#include "tavok/log/LogChannelFlags.h"
#include "tavok/log/LogIni.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    try
    {
        tavok::parse_log_ini(in);
    }
    catch (const tavok::Exception&)
    {
        // A sign directly followed by "=" stops the reading: the one fault the file may hold.
    }
    // Start every input from the initial thresholds.
    tavok::log_global_filter() = tavok::LogChannelFlags();
    tavok::log_default_flags() = tavok::LogChannelFlags();
    tavok::copy_log_defaults_to_table();
    return 0;
}
