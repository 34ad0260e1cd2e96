#include "platform/system/StackTrace.h"

#include <algorithm>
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

namespace
{
// The demangler's output block: it grows it with realloc only for a name longer than this.
char* g_name_block = nullptr;
std::size_t g_name_block_size = 0;

void reserve_name_block()
{
    if (g_name_block)
        return;
    g_name_block_size = 16 * 1024;
    g_name_block = static_cast<char*>(std::malloc(g_name_block_size));
    if (!g_name_block)
        g_name_block_size = 0;
}
} // namespace

void warm_up_stack_capture()
{
    void* frame[1];
    backtrace(frame, 1);
    reserve_name_block();
    // The first lookup loads what dladdr needs.
    Dl_info info{};
    dladdr(reinterpret_cast<const void*>(&warm_up_stack_capture), &info);
}

const char* crash_function_name(const void* address)
{
    Dl_info info{};
    if (dladdr(address, &info) == 0 || info.dli_sname == nullptr)
        return nullptr;
    // Reserved at installation; a report made without one (a test) reserves it now.
    reserve_name_block();
    if (!g_name_block)
        return info.dli_sname;
    std::size_t size = g_name_block_size;
    int status = 0;
    char* readable = abi::__cxa_demangle(info.dli_sname, g_name_block, &size, &status);
    if (status != 0 || !readable)
        return info.dli_sname;
    // A longer name made the demangler grow the block.
    g_name_block = readable;
    g_name_block_size = std::max(g_name_block_size, size);
    return readable;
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
