/*
 * Prints the three numbers of a window message to a stream as one braced text.
 */
#include "lumo/editor/WindowMessageText.h"

#include "lumo/config/WindowMessage.h"

#include <ostream>

namespace tavok::lumo
{

std::ostream& write_window_message(std::ostream& out, const WindowMessage& message)
{
    // std::dec overrides a hex mode left on the stream, and it stays set afterwards.
    return out << std::dec << "{ message = " << message.message() << ", wparam = " << message.wparam()
               << ", lparam = " << message.lparam() << " }";
}

} // namespace tavok::lumo
