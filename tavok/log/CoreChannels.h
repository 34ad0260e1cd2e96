#pragma once

#include "tavok/log/LogChannel.h"

namespace tavok
{

// "exception": the report written before every throw.
extern LogChannel exception_log;
// "tavok.io": the file layer and the object streams.
extern LogChannel io_error_log;
extern LogChannel io_warning_log;
extern LogChannel io_info_log;
// "assertion": defined for the layers above.
extern LogChannel assertion_error_log;
extern LogChannel assertion_info_log;
// An info channel on a stream of its own that has no file: whatever it gets is refused. (The
// object streams' trace channel is the other one of its kind.)
extern LogChannel unfiled_info_log;

} // namespace tavok
