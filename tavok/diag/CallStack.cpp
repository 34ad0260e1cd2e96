#include "tavok/diag/CallStack.h"

#include "platform/system/CrashHandler.h"
#include "platform/system/StackTrace.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

namespace tavok
{

// Not inlined, so that exactly one frame (this constructor) lies between the capture and the caller.
__attribute__((noinline)) CallStack::CallStack()
    : count_(platform::capture_stack(frames_.data(), max_frames, 1))
{
}

CallStack::CallStack(const platform::CrashReport& report) : first_is_fault_(true)
{
    const int count = report.frame_count < max_frames ? report.frame_count : max_frames;
    for (int i = 0; i < count; ++i)
        frames_[i] = report.frames[i];
    count_ = count > 0 ? count : 0;
}

std::ostream& CallStack::write(std::ostream& out) const
{
    out << std::endl << "CallStack:" << std::endl << std::endl;
    for (int i = 0; i < count_; ++i)
    {
        const void* pc = frames_[i];
        if (pc == nullptr)
            continue;
        // A return address may lie just past a function that ends in a call: look up the call.
        const bool return_address = i > 0 || !first_is_fault_;
        const auto* lookup = static_cast<const char*>(pc) - (return_address ? 1 : 0);
        // A crash report takes its names from a block reserved in advance: the heap may be
        // what broke.
        std::string looked_up;
        const char* name = nullptr;
        if (first_is_fault_)
            name = platform::crash_function_name(lookup);
        else if (looked_up = platform::function_name(lookup); !looked_up.empty())
            name = looked_up.c_str();
        char address[32];
        if (name == nullptr)
        {
            std::snprintf(address, sizeof address, "0x%08" PRIXPTR, reinterpret_cast<uintptr_t>(pc));
            name = address;
        }
        // Demangled names carry their parameter types; plain ones get an empty list. No parameter
        // values: they would need each frame's debug information, which is not read here.
        out << name << (std::strchr(name, '(') == nullptr ? "();" : ";") << std::endl;
    }
    out << '\n' << std::flush;
    return out;
}

} // namespace tavok
