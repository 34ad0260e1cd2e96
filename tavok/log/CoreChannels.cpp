#include "tavok/log/CoreChannels.h"

#include "tavok/log/LogStream.h"

namespace tavok
{

LogChannel exception_log("exception", log_error_bit);
LogChannel io_error_log("tavok.io", log_error_bit);
LogChannel io_warning_log("tavok.io", log_warning_bit);
LogChannel io_info_log("tavok.io", log_info_bit);
LogChannel assertion_error_log("assertion", log_error_bit);
LogChannel assertion_info_log("assertion", log_info_bit);

namespace
{
// Defined before the channel bound to it, so that it is constructed first.
LogStream unfiled_stream(nullptr, 0, nullptr);
} // namespace

LogChannel unfiled_info_log(unfiled_stream, log_info_bit);

} // namespace tavok
