#pragma once

#include <cstdint>

namespace platform
{

// The processor's registers at the fault (x86-64 names; known is false elsewhere).
struct CrashRegisters
{
    bool known = false;
    uint64_t ax = 0, bx = 0, cx = 0, dx = 0, si = 0, di = 0;
    uint64_t ip = 0, sp = 0, bp = 0, flags = 0;
    uint16_t cs = 0, ss = 0, ds = 0, es = 0, fs = 0, gs = 0;
};

// What is known of a fatal fault when it is reported.
struct CrashReport
{
    int signal = 0;
    // The signal's detail code (si_code): which arithmetic fault, which bus error.
    int signal_code = 0;
    // The fault in the classic exception numbering (0xC0000005 an access violation ...).
    uint32_t exception_code = 0;
    const void* fault_address = nullptr;
    // The instruction that faulted.
    const void* fault_code = nullptr;
    uint32_t thread_id = 0;
    CrashRegisters registers;
    // Return addresses, innermost first, starting at the faulting code.
    const void* const* frames = nullptr;
    int frame_count = 0;
};

// The classic exception code of a fatal signal and its detail code.
uint32_t exception_code(int signal, int signal_code);

// Reports fatal faults (invalid memory access, bad arithmetic, illegal instruction, abort) of
// the process before it ends the way the fault would have ended it.
class CrashHandler
{
public:
    using CrashCallback = void (*)(const CrashReport& report);
    using TimeoutCallback = void (*)(int timeout_ms);

    virtual ~CrashHandler() = default;

    // Installs the callbacks. on_crash runs on the faulting thread; when it has not returned
    // after timeout_ms, on_timeout runs instead and the process ends. The first installation
    // holds; a second one returns false and changes nothing.
    virtual bool install(CrashCallback on_crash, TimeoutCallback on_timeout, int timeout_ms) = 0;
};

// Fatal signals handled on an alternate stack of the installing thread, so that a stack
// overflow there is reported as well. After the report the signal's default action ends the
// process (a non-zero status, and a core file where the system keeps them).
class SignalCrashHandler final : public CrashHandler
{
public:
    bool install(CrashCallback on_crash, TimeoutCallback on_timeout, int timeout_ms) override;
};

// The process's crash handler: the signal handler unless a test installed another.
CrashHandler& crash_handler();
// Installs a crash handler for the whole process (tests); null restores the signal handler.
void set_crash_handler(CrashHandler* handler);

} // namespace platform
