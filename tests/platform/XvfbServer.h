#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define SUNVALE_HAVE_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SUNVALE_HAVE_LSAN 1
#endif
#endif
#ifdef SUNVALE_HAVE_LSAN
#include <sanitizer/lsan_interface.h>
#endif

#include <cstdlib>
#include <optional>
#include <string>

// The X client libraries keep allocations that the leak checker reports at exit; what
// the test's own code leaks is still caught by the headless tests.
struct X11LeakPause
{
#ifdef SUNVALE_HAVE_LSAN
    X11LeakPause()
    {
        __lsan_disable();
    }
    ~X11LeakPause()
    {
        __lsan_enable();
    }
#else
    X11LeakPause() {}
    ~X11LeakPause() {}
#endif
};

// Whether the real-window tests must run: CTest sets SUNVALE_REQUIRE_XVFB, as the test command
// installs Xvfb, so that there a missing or failing X server fails the test instead of
// skipping it. A test program run by hand skips them.
inline bool xvfb_required()
{
    const char* value = std::getenv("SUNVALE_REQUIRE_XVFB");
    return value && *value && std::string(value) != "0";
}

// Starts an X server of its own for one test, and points SDL at it; everything is put back when
// it goes. available() is false, and failure() says why, when the server is missing or fails.
class XvfbServer
{
public:
    explicit XvfbServer(const std::string& screen = "1024x768x24")
    {
        if (access("/usr/bin/Xvfb", X_OK) != 0)
        {
            failure_ = "Xvfb is not installed (package xvfb)";
            return;
        }
        failure_ = "Xvfb did not start on screen " + screen;
        // The server picks a free display itself and tells its number through a pipe, so
        // tests running at the same time never share or race for one. It never resets when its
        // last client leaves: a test that polls the screen with short-lived clients would reset it
        // again and again, cutting off a program that connected meanwhile.
        int fds[2];
        if (pipe(fds) != 0)
            return;
        const pid_t pid = fork();
        if (pid == 0)
        {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-noreset", "-screen", "0",
                  screen.c_str(), "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        if (pid < 0)
        {
            close(fds[0]);
            return;
        }
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (number.empty())
        {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
            return;
        }
        pid_ = pid;
        display_ = ":" + number;
        failure_.clear();
        save("DISPLAY", old_display_);
        save("SDL_VIDEODRIVER", old_driver_);
        setenv("DISPLAY", display_.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
    }

    ~XvfbServer()
    {
        if (pid_ <= 0)
            return;
        restore("DISPLAY", old_display_);
        restore("SDL_VIDEODRIVER", old_driver_);
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }

    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    bool available() const { return pid_ > 0; }
    const std::string& failure() const { return failure_; }
    const std::string& display() const { return display_; }

private:
    static void save(const char* name, std::optional<std::string>& into)
    {
        if (const char* v = std::getenv(name))
            into = v;
    }
    static void restore(const char* name, const std::optional<std::string>& value)
    {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }

    pid_t pid_ = -1;
    std::string display_;
    std::string failure_;
    std::optional<std::string> old_display_;
    std::optional<std::string> old_driver_;
};
