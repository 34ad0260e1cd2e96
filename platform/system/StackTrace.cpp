#include "platform/system/StackTrace.h"

#include <cstdlib>
#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <memory>

namespace platform
{

__attribute__((noinline)) int capture_stack(const void** frames, int max_frames, int skip)
{
    constexpr int capacity = 1024;
    if (max_frames <= 0 || skip < 0 || skip >= capacity)
        return 0;
    void* raw[capacity];
    const int count = backtrace(raw, capacity);
    // The unwinder (and an interceptor wrapping it) may list frames of its own: the caller's
    // frame is the one holding this function's return address.
    const void* caller = __builtin_return_address(0);
    int first = 0;
    for (int i = 0; i < count; ++i)
        if (raw[i] == caller)
        {
            first = i;
            break;
        }
    int out = 0;
    for (int i = first + skip; i < count && out < max_frames; ++i)
        frames[out++] = raw[i];
    return out;
}

void warm_up_stack_capture()
{
    void* frame[1];
    backtrace(frame, 1);
}

std::string function_name(const void* address)
{
    Dl_info info{};
    if (dladdr(address, &info) == 0 || info.dli_sname == nullptr)
        return {};
    int status = 0;
    const std::unique_ptr<char, void (*)(void*)> readable(
        abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status), &std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(info.dli_sname);
}

} // namespace platform
