#pragma once

#include <sys/stat.h>
#include <sys/wait.h>
#include <signal.h>
#include <unistd.h>

#if defined(__has_include)
#if __has_include(<sanitizer/lsan_interface.h>)
#include <sanitizer/lsan_interface.h>
#define SUNVALE_HAVE_LSAN 1
#endif
#endif

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

// The X client libraries keep allocations that the leak checker reports at exit; what
// the test's own code leaks is still caught by the headless tests.
struct X11LeakPause
{
#ifdef SUNVALE_HAVE_LSAN
    X11LeakPause() { __lsan_disable(); }
    ~X11LeakPause() { __lsan_enable(); }
#endif
};

// Starts an X server of its own on a free display number for one test, and points SDL at
// it; everything is put back when it goes. available() is false when there is no Xvfb.
class XvfbServer
{
public:
    explicit XvfbServer(const std::string& screen = "1024x768x24")
    {
        if (access("/usr/bin/Xvfb", X_OK) != 0)
            return;
        for (int display = 90; display < 140 && pid_ <= 0; ++display)
        {
            const std::string lock = "/tmp/.X" + std::to_string(display) + "-lock";
            struct stat st{};
            if (stat(lock.c_str(), &st) == 0)
                continue;
            const std::string name = ":" + std::to_string(display);
            const pid_t pid = fork();
            if (pid == 0)
            {
                execl("/usr/bin/Xvfb", "Xvfb", name.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
                      static_cast<char*>(nullptr));
                _exit(127);
            }
            if (pid < 0)
                return;
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(display);
            for (int i = 0; i < 100; ++i)
            {
                if (stat(socket.c_str(), &st) == 0)
                {
                    pid_ = pid;
                    display_ = name;
                    break;
                }
                int status = 0;
                if (waitpid(pid, &status, WNOHANG) == pid)
                    break; // it gave up (display taken): try the next number
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            if (pid_ <= 0)
            {
                kill(pid, SIGTERM);
                waitpid(pid, nullptr, 0);
            }
        }
        if (pid_ <= 0)
            return;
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

    bool available() const { return pid_ > 0; }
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
    std::optional<std::string> old_display_;
    std::optional<std::string> old_driver_;
};
