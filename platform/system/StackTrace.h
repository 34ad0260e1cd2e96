#pragma once

#include <string>

namespace platform
{

// Return addresses of the calling thread's stack, innermost first, starting skip frames above
// the caller's own; at most max_frames. Safe to call from a signal handler once warmed up.
int capture_stack(const void** frames, int max_frames, int skip = 0);

// Makes capture_stack ready for use inside a signal handler (loads the unwinder).
void warm_up_stack_capture();

// The readable name of the function holding the code address; empty when the address lies
// outside every exported symbol.
std::string function_name(const void* address);

// The same for a crash report: the name goes to a block reserved by warm_up_stack_capture and
// stays valid until the next call; null when there is no symbol. Only the demangler itself
// still takes memory from the heap.
const char* crash_function_name(const void* address);

} // namespace platform
