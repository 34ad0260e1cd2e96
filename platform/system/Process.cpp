/*
 * Answers questions about the running process from /proc and sysconf, and chooses which service
 * gives the answers. process() looks in g_slot at each call and falls back to the one
 * SystemProcess, so a reference fetched before set_process still names the earlier service.
 */
#include "platform/system/Process.h"

#include "platform/system/ServiceSlot.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace platform
{
namespace
{
ServiceSlot<const Process> g_slot;
} // namespace

std::string SystemProcess::executable_path() const
{
    // readlink does not say whether it truncated, so grow until the name fits.
    std::vector<char> buffer(256);
    for (;;)
    {
        const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0)
            return {};
        // readlink writes no terminating null, so the length comes from n. In the first round n ==
        // 256 may be a cut name, and the buffer doubles to 512.
        if (static_cast<std::size_t>(n) < buffer.size())
            return std::string(buffer.data(), static_cast<std::size_t>(n));
        buffer.resize(buffer.size() * 2);
    }
}

bool status_shows_tracer(const std::string& status_text)
{
    std::istringstream in(status_text);
    std::string line;
    while (std::getline(in, line))
    {
        static constexpr char key[] = "TracerPid:";
        // strtol skips the tab after the key: "TracerPid:\t1234" gives 1234, hence true, while pid
        // 0 means no tracer.
        if (line.compare(0, sizeof key - 1, key) == 0)
            return std::strtol(line.c_str() + sizeof key - 1, nullptr, 10) != 0;
    }
    return false;
}

bool SystemProcess::debugger_attached() const
{
    std::ifstream in("/proc/self/status");
    if (!in)
        return false;
    std::ostringstream text;
    text << in.rdbuf();
    return status_shows_tracer(text.str());
}

std::size_t SystemProcess::page_size() const
{
    const long size = ::sysconf(_SC_PAGESIZE);
    // sysconf reports failure as -1, which would become a huge number if cast unchecked.
    return size > 0 ? static_cast<std::size_t>(size) : 0;
}

const Process& process()
{
    static const SystemProcess system;
    return g_slot.get(system);
}

void set_process(const Process* process)
{
    g_slot.install(process);
}

} // namespace platform
