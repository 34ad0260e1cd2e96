#pragma once

#include <string>

namespace platform
{

// The calling thread's last system error code (errno).
int last_error();
// Sets the calling thread's last system error code.
void set_last_error(int code);
// The system's text for an error code, without trailing line breaks.
std::string system_error_text(int code);

} // namespace platform
