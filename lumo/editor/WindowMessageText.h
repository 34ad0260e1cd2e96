#pragma once

#include <iosfwd>

namespace tavok::lumo
{

class WindowMessage;

// "{ message = 512, wparam = 1, lparam = 1310730 }", the numbers in decimal.
std::ostream& write_window_message(std::ostream& out, const WindowMessage& message);

} // namespace tavok::lumo
