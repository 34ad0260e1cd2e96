/*
 * Turns a crash into a text report, saves it and shows it to the user. Install registers OnCrash,
 * which leads to HandleException; there BuildReport composes the text, ResolveMapFile names its
 * addresses, and the result goes to stderr and crash.txt before any window opens. ShowErrorWindow
 * may then pass control to CrashReportUpload, which reads the report back from the static fields
 * here. The order matters, since those fields and the demo settings must be in place before the
 * upload starts.
 */
#include "zest/crash/SEHCatcher.h"

#include "platform/files/FileSearch.h"
#include "platform/shell/MessageBox.h"
#include "platform/system/CrashHandler.h"
#include "platform/system/ModuleAddress.h"
#include "platform/system/StackTrace.h"
#include "zest/app/ZestAppBase.h"
#include "zest/crash/CrashReportUpload.h"
#include "zest/crash/MapFile.h"
#include "zest/util/StringUtil.h"

#include <cstdio>

namespace Zest
{

// When false, HandleException skips the window, and with it the question whether to send the
// report.
std::atomic<bool> SEHCatcher::showWindow{true};
std::atomic<bool> SEHCatcher::allowSubmit{true};
// The title and text are handed to CrashReportUpload::FormOf through these two fields and not as
// arguments.
std::string SEHCatcher::errorTitle;
std::string SEHCatcher::errorText;
std::atomic<bool> SEHCatcher::attachDemo{false};
std::string SEHCatcher::demoFileToAttach;
// Guards submitHost_, which can be set and read from different threads.
std::mutex SEHCatcher::hostLock_;
// While this is empty, the error window does not offer to send.
std::string SEHCatcher::submitHost_;

namespace
{
// The user reads the report in its box: the handler may take this long before the process ends.
constexpr int kReportTimeoutMs = 10 * 60 * 1000;

struct NamedCode
{
    uint32_t code;
    const char* name;
};

// Searched from the top by ExceptionName, so the order of the rows has no meaning and a new code
// needs just a row of its own.
constexpr NamedCode kExceptionNames[] = {
    {0x40000005, "Segment Notification"},
    {0x80000003, "Breakpoint"},
    {0x80000004, "Single step"},
    {0x00000000, "Wait 0"},
    {0x00000080, "Abandoned Wait 0"},
    {0x000000C0, "User APC"},
    {0x00000102, "Timeout"},
    {0x00000103, "Pending"},
    {0x80000001, "Guard Page Violation"},
    {0x80000002, "Data Type Misalignment"},
    {0xC0000005, "Access Violation"},
    {0xC0000006, "In Page Error"},
    {0xC0000017, "No Memory"},
    {0xC000001D, "Illegal Instruction"},
    {0xC0000025, "Noncontinuable Exception"},
    {0xC0000026, "Invalid Disposition"},
    {0xC000008C, "Array Bounds Exceeded"},
    {0xC000008D, "Float Denormal Operand"},
    {0xC000008E, "Divide by Zero"},
    {0xC000008F, "Float Inexact Result"},
    {0xC0000090, "Float Invalid Operation"},
    {0xC0000091, "Float Overflow"},
    {0xC0000092, "Float Stack Check"},
    {0xC0000093, "Float Underflow"},
    {0xC0000094, "Integer Divide by Zero"},
    {0xC0000095, "Integer Overflow"},
    {0xC0000096, "Privileged Instruction"},
    {0xC00000FD, "Stack Overflow"},
    {0xC000013A, "Ctrl+C Exit"},
};

// Both kinds of slash separate, so "a/b\c.exe" gives "c.exe", and a path ending in a slash gives
// an empty name. The path must not be null, as it is read at once.
const char* FileNameOf(const char* path)
{
    const char* name = path;
    for (const char* p = path; *p != '\0'; ++p)
        if (*p == '/' || *p == '\\')
            name = p + 1;
    return name;
}

std::string StackText(const platform::CrashReport& report)
{
    std::string text;
    for (int i = 0; i < report.frame_count; ++i)
    {
        const void* pc = report.frames[i];
        platform::LogicalAddress where;
        platform::logical_address(pc, &where);
        // The section and offset are written with 4 and 8 hexadecimal digits around a colon
        // because MapFile::Resolve looks for just that shape. Another width here would leave the
        // frames without names.
        text +=
            FormatString("%08lX  %04X:%08lX %s", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(pc)),
                         where.section, static_cast<unsigned long>(where.offset), FileNameOf(where.module));
        if (const char* name = platform::crash_function_name(pc))
            text += std::string(" ") + name;
        text += "\r\n";
    }
    return text;
}

std::string RegisterText(const platform::CrashRegisters& r)
{
    // Without known registers the whole block is left out of the report, its blank line included.
    if (!r.known)
        return {};
    return FormatString("RAX:%016lX RBX:%016lX RCX:%016lX RDX:%016lX RSI:%016lX RDI:%016lX\r\n", r.ax, r.bx,
                        r.cx, r.dx, r.si, r.di) +
           FormatString("RIP:%016lX RSP:%016lX  RBP:%016lX\r\n", r.ip, r.sp, r.bp) +
           FormatString("CS:%04X SS:%04X DS:%04X ES:%04X FS:%04X GS:%04X\r\n", r.cs, r.ss, r.ds, r.es, r.fs,
                        r.gs) +
           FormatString("Flags:%08lX\r\n", r.flags) + "\r\n";
}

void OnCrash(const platform::CrashReport& report)
{
    SEHCatcher::HandleException(report);
}

void OnTimeout(int timeoutMs)
{
    std::fprintf(stderr, "\nThe crash report did not end within %d ms.\n", timeoutMs);
}
} // namespace

bool SEHCatcher::Install()
{
    return platform::crash_handler().install(&OnCrash, &OnTimeout, kReportTimeoutMs);
}

bool SEHCatcher::SetSubmitHost(const std::string& url)
{
    // The scheme is the configurer's choice, never guessed.
    const bool valid = url.empty() || url.find("://") != std::string::npos;
    std::lock_guard<std::mutex> lock(hostLock_);
    // A URL without "://" clears the host set earlier and does not leave it in force, so a
    // rejected setting turns sending off. An empty URL does the same but counts as valid.
    submitHost_ = valid ? url : std::string();
    return valid;
}

std::string SEHCatcher::GetSubmitHost()
{
    // The copy is made under the lock, so the caller can go on using it while another thread sets
    // a new host.
    std::lock_guard<std::mutex> lock(hostLock_);
    return submitHost_;
}

const char* SEHCatcher::ExceptionName(uint32_t code)
{
    for (const NamedCode& entry : kExceptionNames)
        if (entry.code == code)
            return entry.name;
    // BuildReport takes null as the sign to write "Unknown exception" with the bare code.
    return nullptr;
}

// The title must point to a string, while app may be null, in which case the application's own
// information is missing from the end of the text.
std::string SEHCatcher::BuildReport(const platform::CrashReport& report, ZestAppBase* app, std::string* title)
{
    const uint32_t code = report.exception_code;
    const auto address = static_cast<unsigned long>(reinterpret_cast<uintptr_t>(report.fault_code));
    std::string text;
    if (const char* name = ExceptionName(code))
        text = FormatString("Exception: %s (code 0x%x) at address %08lX in thread %X\r\n", name, code,
                            address, report.thread_id);
    else
        text = FormatString("Unknown exception: (code 0x%x) at address %08lX in thread %X\r\n", code, address,
                            report.thread_id);

    // One lookup of the faulting address serves the module line, the logical address and the
    // title. The title keeps the bare numbers, because the map file is later applied to the text
    // alone.
    platform::LogicalAddress where;
    platform::logical_address(report.fault_code, &where);
    text += std::string("Module: ") + FileNameOf(where.module) + "\r\n";
    text += FormatString("Logical Address: %04X:%08lX\r\n", where.section,
                         static_cast<unsigned long>(where.offset));
    text += "\r\n";
    *title = FormatString("Exception at %04X:%08lX", where.section, static_cast<unsigned long>(where.offset));

    text += StackText(report) + "\r\n";
    text += RegisterText(report.registers);
    text += "System Ver: " + platform::system_version() + "\r\n";
    if (app != nullptr)
    {
        const std::string info = app->GetCrashInfo();
        if (!info.empty())
            text += "\r\n" + info;
    }
    return text;
}

void SEHCatcher::ResolveMapFile(std::string& text)
{
    platform::FileSearch search;
    platform::FindData found;
    // The pattern names no directory, so the search depends on the working directory. The first
    // match that is not a directory is used; if there is none, the text keeps its numbers.
    bool more = search.First("*.map", found);
    while (more && (found.attributes & platform::kFileAttributeDirectory) != 0)
        more = search.Next(found);
    if (!more)
        return;
    MapFile map;
    std::string error;
    if (!map.Load(found.file_name, &error))
    {
        // Named in the log, so that a report left unresolved tells why.
        std::fprintf(stderr, "The crash report's map file is not used: %s.\n", error.c_str());
        return;
    }
    map.Resolve(text);
}

bool SEHCatcher::WriteCrashFile(const std::string& text)
{
    // Mode "wb" replaces an earlier report and writes the text's own CR LF pairs unchanged.
    std::FILE* file = std::fopen("crash.txt", "wb");
    if (file == nullptr)
        return false;
    const bool written = std::fputs(text.c_str(), file) >= 0 && std::fputc('\n', file) != EOF;
    // fclose stands first so that the file is closed even after a failed write. Its result counts
    // too, since buffered text may reach the disk only then.
    return std::fclose(file) == 0 && written;
}

void SEHCatcher::HandleException(const platform::CrashReport& report)
{
    ZestAppBase* app = gApp;
    if (app != nullptr)
        app->HideForCrash();
    std::string title;
    std::string text = BuildReport(report, app, &title);
    // Copied as built, before the map file names its addresses; nothing while a demo plays.
    if (app != nullptr)
        app->CopyToClipboard(text);
    ResolveMapFile(text);
    // The report is put out here, ahead of the demo work and the window, so that a failure in
    // those steps does not lose it.
    std::fputs(("\n" + text + "\n").c_str(), stderr);
    std::fflush(stderr);
    WriteCrashFile(text);

    if (app != nullptr)
    {
        if (app->recording)
        {
            app->demo.stream.WriteHeader(app->frame.updateCount, false, demo_command::kFiller);
            app->WriteDemoFile();
            demoFileToAttach = app->demoFileName;
        }
        // Must be read before recording is cleared below, or a demo just written would not be
        // attached.
        attachDemo = app->recording;
        const std::string extra = app->GetReportDemoFile();
        // A demo file named by the application takes the place of the one just recorded, and is
        // attached even when nothing was being recorded.
        if (!extra.empty())
        {
            demoFileToAttach = extra;
            attachDemo = true;
        }
        app->recording = false;
        app->playing = false;
    }
    if (showWindow)
        ShowErrorWindow(title, text);
}

void SEHCatcher::ShowErrorWindow(const std::string& title, const std::string& text)
{
    // Stored before the box is shown, because an upload started from it reads them.
    errorTitle = title;
    errorText = text;
    // One copy serves both the question and the upload, so the report goes to the host the user
    // was shown even if the setting changes meanwhile.
    const std::string host = GetSubmitHost();
    const bool offerSend = allowSubmit && !host.empty() && gApp != nullptr;

    platform::MessageBoxRequest request;
    request.caption = "Fatal Error!";
    request.text = "An unexpected error has occured!\n\n" + text;
    if (offerSend)
    {
        // Nothing is sent unless the user says so; closing the box answers no.
        request.text += "\nSend this report to " + host + "?";
        request.buttons = platform::MessageButtons::yes_no;
        request.default_button = 1;
    }
    const platform::MessageBoxResult result = platform::message_box().show(request);
    // Run returns only when the transfer has ended and the user wants no further try, so the crash
    // handler waits here.
    if (offerSend && result.answer == platform::MessageAnswer::yes)
        CrashReportUpload::Run(*gApp, host);
}

} // namespace Zest
