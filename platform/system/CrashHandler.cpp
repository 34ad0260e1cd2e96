/*
 * Turns fatal signals into one crash report and then lets the same signal end the process. install
 * stores the callbacks and the time limit in globals, because a signal handler is given no object,
 * and then registers on_fatal_signal. That handler starts a timer, collects the frames, registers
 * and codes, calls the crash callback and ends through end_by_signal. If the timer fires first,
 * on_timeout interrupts the report, calls its own callback and ends the process with the signal
 * remembered in g_fatal_signal.
 */
#include "platform/system/CrashHandler.h"

#include "platform/system/ServiceSlot.h"
#include "platform/system/StackTrace.h"
#include "platform/system/Thread.h"

#include <atomic>
#include <csignal>
#include <sys/time.h>
#include <ucontext.h>
#include <unistd.h>

namespace platform
{
namespace
{
constexpr int fatal_signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// The array sits on the handler's stack: 600 pointers of 8 bytes take 4800 bytes of the alternate
// stack.
constexpr int max_frames = 600;
// Room for the report's formatting and the symbol lookups, sanitizers included.
constexpr size_t alternate_stack_size = 256 * 1024;

// Static storage, so that nothing has to be allocated once a fault has happened.
alignas(16) char g_alternate_stack[alternate_stack_size];

std::atomic<bool> g_installed{false};
CrashHandler::CrashCallback g_on_crash = nullptr;
CrashHandler::TimeoutCallback g_on_timeout = nullptr;
int g_timeout_ms = 0;
// Set by on_fatal_signal before the timer starts, so on_timeout finds the signal to end with.
volatile sig_atomic_t g_fatal_signal = 0;
std::atomic<int> g_reports{0};
// The handlers in place before ours: kept, not called.
struct sigaction g_replaced[sizeof fatal_signals / sizeof fatal_signals[0]];

ServiceSlot<CrashHandler> g_slot;

// Fires SIGALRM once, as the repeat interval stays zero; 2500 ms becomes 2 s and 500000 µs. Zero
// stops a running timer.
void arm_timer(int ms)
{
    itimerval timer{};
    timer.it_value.tv_sec = ms / 1000;
    timer.it_value.tv_usec = (ms % 1000) * 1000;
    setitimer(ITIMER_REAL, &timer, nullptr);
}

// Ends the process the way the signal would have ended it without a handler.
[[noreturn]] void end_by_signal(int signal)
{
    // The default action must be back before the raise, or the handler would be entered again.
    std::signal(signal, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    // A signal is blocked while its own handler runs; without this the raised one would stay
    // pending.
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(signal);
    // Reached only if the raise did not end the process; SIGSEGV (11) then gives status 139.
    _exit(128 + signal);
}

void on_timeout(int)
{
    // Should the time-out report hang as well, the timer's default action ends the process.
    std::signal(SIGALRM, SIG_DFL);
    arm_timer(1000);
    if (g_on_timeout != nullptr)
        g_on_timeout(g_timeout_ms);
    end_by_signal(g_fatal_signal);
}

// Reads the interrupted instruction pointer from the saved context; null on other processors,
// where no frame search can match it.
const void* faulting_code(void* context)
{
    const auto* uc = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
    return reinterpret_cast<const void*>(uc->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
    return reinterpret_cast<const void*>(uc->uc_mcontext.pc);
#else
    (void)uc;
    return nullptr;
#endif
}

CrashRegisters registers_of(void* context)
{
    CrashRegisters r;
#if defined(__x86_64__)
    const auto* uc = static_cast<const ucontext_t*>(context);
    const greg_t* g = uc->uc_mcontext.gregs;
    r.known = true;
    r.ax = static_cast<uint64_t>(g[REG_RAX]);
    r.bx = static_cast<uint64_t>(g[REG_RBX]);
    r.cx = static_cast<uint64_t>(g[REG_RCX]);
    r.dx = static_cast<uint64_t>(g[REG_RDX]);
    r.si = static_cast<uint64_t>(g[REG_RSI]);
    r.di = static_cast<uint64_t>(g[REG_RDI]);
    r.ip = static_cast<uint64_t>(g[REG_RIP]);
    r.sp = static_cast<uint64_t>(g[REG_RSP]);
    r.bp = static_cast<uint64_t>(g[REG_RBP]);
    r.flags = static_cast<uint64_t>(g[REG_EFL]);
    // One 64-bit slot packs the selectors, and each cast keeps the low 16 bits: 0x002B000000000033
    // gives cs 0x33, gs 0 and fs 0.
    const auto segments = static_cast<uint64_t>(g[REG_CSGSFS]);
    r.cs = static_cast<uint16_t>(segments);
    r.gs = static_cast<uint16_t>(segments >> 16);
    r.fs = static_cast<uint16_t>(segments >> 32);
    // The data segments are the process's own and the same inside the handler.
    asm volatile("mov %%ss, %0" : "=r"(r.ss));
    asm volatile("mov %%ds, %0" : "=r"(r.ds));
    asm volatile("mov %%es, %0" : "=r"(r.es));
#else
    (void)context;
#endif
    return r;
}

void on_fatal_signal(int signal, siginfo_t* info, void* context)
{
    // A fault inside the report ends the process at once.
    if (g_reports.fetch_add(1) > 0)
        end_by_signal(signal);
    // From here on only the first report continues, since the counter is never reset.
    g_fatal_signal = signal;

    struct sigaction timeout
    {
    };
    timeout.sa_handler = &on_timeout;
    sigemptyset(&timeout.sa_mask);
    timeout.sa_flags = SA_ONSTACK;
    sigaction(SIGALRM, &timeout, nullptr);
    // Started before the stack is walked, so a hang in the capture is cut short as well as one in
    // the callback.
    arm_timer(g_timeout_ms);

    const void* frames[max_frames];
    const int count = capture_stack(frames, max_frames);
    // Start at the faulting code: the frames before it are this handler and the signal return.
    int first = 0;
    const void* fault_code = faulting_code(context);
    // With the fault at index 2 of 10 frames, the report starts there and holds 8. Without a match
    // first stays 0 and all the frames are reported.
    for (int i = 0; i < count; ++i)
        if (frames[i] == fault_code)
        {
            first = i;
            break;
        }

    CrashReport report;
    report.signal = signal;
    report.signal_code = info != nullptr ? info->si_code : 0;
    report.exception_code = exception_code(signal, report.signal_code);
    report.fault_address = info != nullptr ? info->si_addr : nullptr;
    report.fault_code = fault_code;
    report.thread_id = current_thread_id();
    report.registers = registers_of(context);
    // Points into this function's array, so the report is valid only during the callback.
    report.frames = frames + first;
    report.frame_count = count - first;
    if (g_on_crash != nullptr)
        g_on_crash(report);

    // The report is finished; a late alarm must not start the time-out report while the process
    // ends.
    arm_timer(0);
    end_by_signal(signal);
}
} // namespace

// An abort has no code of its own in the classic numbering: the status of a failed run-time check.
constexpr uint32_t abort_code = 0xC0000409;

// Picks the code by signal first and by detail code where one signal covers several faults: SIGFPE
// with FPE_INTDIV gives 0xC0000094. An unlisted SIGFPE detail gives 0xC0000090; SIGABRT and any
// unlisted signal give abort_code.
uint32_t exception_code(int signal, int signal_code)
{
    switch (signal)
    {
    case SIGSEGV:
        return 0xC0000005;
    case SIGBUS:
        return signal_code == BUS_ADRALN ? 0x80000002 : 0xC0000006;
    case SIGILL:
        return signal_code == ILL_PRVOPC || signal_code == ILL_PRVREG ? 0xC0000096 : 0xC000001D;
    case SIGFPE:
        switch (signal_code)
        {
        case FPE_INTDIV:
            return 0xC0000094;
        case FPE_INTOVF:
            return 0xC0000095;
        case FPE_FLTDIV:
            return 0xC000008E;
        case FPE_FLTOVF:
            return 0xC0000091;
        case FPE_FLTUND:
            return 0xC0000093;
        case FPE_FLTRES:
            return 0xC000008F;
        case FPE_FLTSUB:
            return 0xC000008C;
        default:
            return 0xC0000090;
        }
    case SIGTRAP:
        return 0x80000003;
    case SIGINT:
        return 0xC000013A;
    default:
        return abort_code;
    }
}

bool SignalCrashHandler::install(CrashCallback on_crash, TimeoutCallback on_timeout, int timeout_ms)
{
    // The exchange lets exactly one caller through, even when two threads install at the same
    // time.
    if (g_installed.exchange(true))
        return false;
    // Everything the handlers read is stored before they are registered, since a signal may arrive
    // right after.
    g_on_crash = on_crash;
    g_on_timeout = on_timeout;
    // At least 1 ms, because a zero would switch the timer off instead of limiting the report.
    g_timeout_ms = timeout_ms > 0 ? timeout_ms : 1;
    warm_up_stack_capture();

    stack_t stack{};
    stack.ss_sp = g_alternate_stack;
    stack.ss_size = sizeof g_alternate_stack;
    sigaltstack(&stack, nullptr);

    struct sigaction action
    {
    };
    action.sa_sigaction = &on_fatal_signal;
    // The empty mask leaves SIGALRM deliverable during the report, which the time limit depends
    // on.
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    int i = 0;
    // g_replaced has as many places as fatal_signals, so the index stays in range.
    for (const int signal : fatal_signals)
        sigaction(signal, &action, &g_replaced[i++]);
    return true;
}

CrashHandler& crash_handler()
{
    static SignalCrashHandler signals;
    return g_slot.get(signals);
}

void set_crash_handler(CrashHandler* handler)
{
    g_slot.install(handler);
}

} // namespace platform
