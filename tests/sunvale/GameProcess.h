#pragma once

#include <chrono>
#include <cstdlib>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Runs a game program with its own folders below home, so that no real settings or lock are
// touched; with a display, on that X server.
inline pid_t StartGameProgram(const std::string& binary, const std::string& home,
                              const std::string& display = {})
{
    const pid_t pid = fork();
    if (pid == 0)
    {
        if (!display.empty())
        {
            setenv("DISPLAY", display.c_str(), 1);
            setenv("SDL_VIDEODRIVER", "x11", 1);
            // The X client libraries keep allocations the leak checker would report.
            setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        }
        setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
        setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", home.c_str(), 1);
        execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

// Waits for the process to end; -1 when it is still running after the time-out.
inline int WaitForExit(pid_t pid, int seconds)
{
    for (int i = 0; i < seconds * 20; ++i)
    {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}
