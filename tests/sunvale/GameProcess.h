#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Runs a game program with its own folders below home, so that no real settings or lock are
// touched; with a display, on that X server; with an output file, what it writes goes there.
inline pid_t StartGameProgram(const std::string& binary, const std::string& home,
                              const std::string& display = {}, const std::string& output = {})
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
        if (!output.empty() && std::freopen(output.c_str(), "a", stdout))
            dup2(fileno(stdout), STDERR_FILENO);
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

inline std::string ReadGameFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The built game in a folder of its own below the build folder: a hard link of the program beside
// links to its data, with a home and an output file. The game keeps its log and the application's
// configuration beside the program, so copies started from the build folder itself (the start
// tests of the parallel shards) would write and rotate one another's logs.
class GameCopy
{
public:
    // With the log on (the application's configuration beside the copy says so), a start that
    // fails has its log to show.
    explicit GameCopy(const std::string& name, bool log_on = true)
        : folder_(std::filesystem::path(SUNVALE_BINARY_DIR) / "game_copies" / name)
    {
        namespace fs = std::filesystem;
        const fs::path build(SUNVALE_BINARY_DIR);
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "home");
        fs::create_hard_link(build / "sunvale", folder_ / "sunvale");
        for (const char* linked : {"data", "xml", "main.pak", "xml.pak"})
            fs::create_symlink(build / linked, folder_ / linked);
        if (log_on)
        {
            fs::create_directories(folder_ / "config");
            std::ofstream(folder_ / "config/config.cfg.xml")
                << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root>\n  <debug "
                   "disable_log=\"0\"/>\n</root>\n";
        }
    }
    ~GameCopy()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    GameCopy(const GameCopy&) = delete;
    GameCopy& operator=(const GameCopy&) = delete;

    std::filesystem::path folder() const { return folder_; }
    std::string program() const { return (folder_ / "sunvale").string(); }
    std::string home() const { return (folder_ / "home").string(); }
    std::string output() const { return (folder_ / "output.txt").string(); }

    // Starts the copy; what it writes (the text of every box it shows among it) goes to output.
    pid_t start(const std::string& display = {}) const
    {
        return StartGameProgram(program(), home(), display, output());
    }

    // What the copy's runs said: their output and the log.
    std::string report() const
    {
        std::string text = "== output of " + program() + "\n" + ReadGameFile(output());
        for (const char* log : {"sunvale.prev.log", "sunvale.log"})
            if (std::filesystem::exists(folder_ / log))
                text += std::string("== ") + log + "\n" + ReadGameFile(folder_ / log);
        return text;
    }

private:
    std::filesystem::path folder_;
};
