#pragma once

#include <array>
#include <ostream>

namespace platform
{
struct CrashReport;
}

namespace tavok
{

// The return addresses of one thread's stack, written one function per line.
class CallStack
{
public:
    static constexpr int max_frames = 512;

    // The calling thread's stack, from the caller of this constructor outwards.
    CallStack();
    // The stack of a crash, from the faulting code outwards.
    explicit CallStack(const platform::CrashReport& report);

    int size() const { return count_; }

    // Writes an empty line, "CallStack:", an empty line, then one line per frame: the function's
    // name (with its parameter types where known) or the address, ended by ";".
    std::ostream& write(std::ostream& out) const;

private:
    std::array<const void*, max_frames> frames_{};
    int count_ = 0;
    // The first frame is the faulting instruction itself, not a return address.
    bool first_is_fault_ = false;
};

} // namespace tavok
