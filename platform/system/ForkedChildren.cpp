#include "platform/system/ForkedChildren.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <pthread.h>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <unistd.h>
#include <vector>

namespace platform
{
namespace
{

// Process-wide by nature: a fork copies the whole process, whoever asked for it.
struct ForkState
{
    std::mutex mutex;
    std::vector<int> closed_fds;
};

ForkState& fork_state()
{
    static ForkState state;
    return state;
}

// The forking thread's own: how many scopes ask its children to end with this process.
int& ending_scopes()
{
    thread_local int scopes = 0;
    return scopes;
}

pid_t& forking_process()
{
    thread_local pid_t parent = 0;
    return parent;
}

// The list is locked over the fork, so that the child finds it whole.
void before_fork()
{
    fork_state().mutex.lock();
    forking_process() = ::getpid();
}

void in_parent()
{
    fork_state().mutex.unlock();
}

void in_child()
{
    ForkState& state = fork_state();
    for (const int fd : state.closed_fds)
        ::close(fd);
    state.mutex.unlock();
    if (ending_scopes() > 0)
    {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The parent may have ended before the request was made.
        if (::getppid() != forking_process())
            ::_exit(1);
    }
}

void install_fork_handlers()
{
    static std::once_flag installed;
    std::call_once(installed, [] { ::pthread_atfork(before_fork, in_parent, in_child); });
}

} // namespace

std::set<int> child_processes(int parent)
{
    std::set<int> found;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ignored))
    {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line) || line.rfind(')') == std::string::npos)
            continue;
        std::istringstream fields(line.substr(line.rfind(')') + 1));
        char state = 0;
        int of = 0;
        if (fields >> state >> of && of == parent)
            found.insert(std::stoi(name));
    }
    return found;
}

void close_in_forked_children(int fd)
{
    install_fork_handlers();
    ForkState& state = fork_state();
    const std::lock_guard<std::mutex> lock(state.mutex);
    state.closed_fds.push_back(fd);
}

void keep_in_forked_children(int fd)
{
    ForkState& state = fork_state();
    const std::lock_guard<std::mutex> lock(state.mutex);
    state.closed_fds.erase(std::remove(state.closed_fds.begin(), state.closed_fds.end(), fd),
                           state.closed_fds.end());
}

ForkedChildrenEndWithThisProcess::ForkedChildrenEndWithThisProcess()
{
    install_fork_handlers();
    ++ending_scopes();
}

ForkedChildrenEndWithThisProcess::~ForkedChildrenEndWithThisProcess()
{
    --ending_scopes();
}

} // namespace platform
