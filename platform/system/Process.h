#pragma once

#include <cstddef>
#include <string>

namespace platform
{

// What the layers above ask about the running process.
class Process
{
public:
    virtual ~Process() = default;

    // Absolute path of the running executable; empty when it cannot be obtained.
    virtual std::string executable_path() const = 0;
    // Whether a debugger (any tracer) is attached right now.
    virtual bool debugger_attached() const = 0;
    // The memory page size in bytes; 0 when the system does not report one.
    virtual std::size_t page_size() const = 0;
};

// The real process, read from /proc and sysconf.
class SystemProcess final : public Process
{
public:
    std::string executable_path() const override;
    bool debugger_attached() const override;
    std::size_t page_size() const override;
};

// A process whose answers tests choose.
class FakeProcess final : public Process
{
public:
    std::string executable = "/opt/sunvale/game";
    bool debugger = false;
    std::size_t page = 4096;

    std::string executable_path() const override { return executable; }
    bool debugger_attached() const override { return debugger; }
    std::size_t page_size() const override { return page; }
};

// The process service: the real one unless a test installed another.
const Process& process();
// Installs a process service (tests); null restores the real one. The caller keeps it alive.
void set_process(const Process* process);

// Reads the tracer pid from the text of /proc/self/status; exposed for tests.
bool status_shows_tracer(const std::string& status_text);

} // namespace platform
