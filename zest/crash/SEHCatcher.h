#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

namespace platform
{
struct CrashReport;
}

namespace Zest
{

class ZestAppBase;

// Turns a fatal fault anywhere in the process into a readable crash report: the fault, the
// module and offset, the call stack, the registers, the system and the application's own
// information. Section offsets are named from a linker map file in the working folder when there
// is one. The report goes to the clipboard, the log (standard error) and "crash.txt" in the
// working folder; the demo being recorded is saved, and the "Fatal Error!" box shows the report.
class SEHCatcher
{
public:
    // Makes this the process's crash handler; false when another one was installed first (the
    // engine's filter, which then supersedes this one).
    static bool Install();

    // The code's name; null for a code without one.
    static const char* ExceptionName(uint32_t code);

    // The report text and its title; app may be null.
    static std::string BuildReport(const platform::CrashReport& report, ZestAppBase* app, std::string* title);
    // The whole crash sequence on the faulting thread.
    static void HandleException(const platform::CrashReport& report);
    // Names the report's section:offset pairs from the first "*.map" file of the working folder;
    // without a usable one the pairs stay as they are and the fault goes to the log.
    static void ResolveMapFile(std::string& text);
    // Writes "crash.txt" in the working folder; false when it cannot.
    static bool WriteCrashFile(const std::string& text);
    // The "Fatal Error!" box; offers to send the report when a report host is set.
    static void ShowErrorWindow(const std::string& title, const std::string& text);

    // Crash-handler state; the upload thread reads the flags.
    static std::atomic<bool> showWindow;
    static std::atomic<bool> allowSubmit;
    // Where a report may be sent: a URL with its scheme ("https://host" or "http://host:port").
    // Empty, the default: nothing leaves the machine. False, leaving it empty, for a URL
    // without a scheme.
    static bool SetSubmitHost(const std::string& url);
    static std::string GetSubmitHost();
    // The report title and text of the last crash, and the demo sent with it.
    static std::string errorTitle;
    static std::string errorText;
    static std::atomic<bool> attachDemo;
    static std::string demoFileToAttach;

private:
    static std::mutex hostLock_;
    static std::string submitHost_;
};

} // namespace Zest
