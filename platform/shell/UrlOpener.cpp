/*
 * Checks a web address and hands it to xdg-open as a single argument; a detached thread collects
 * the child, so the caller doesn't wait for it.
 */
#include "platform/shell/UrlOpener.h"

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace platform
{

bool UrlOpener::acceptable(const std::string& url)
{
    const auto starts = [&url](const char* scheme)
    {
        const std::string s = scheme;
        // Refuses a bare scheme and keeps url[i] in range below.
        if (url.size() <= s.size())
            return false;
        for (size_t i = 0; i < s.size(); ++i)
            if (static_cast<char>(url[i] | 0x20) != s[i] && url[i] != s[i])
                return false;
        return true;
    };
    if (!starts("http://") && !starts("https://"))
        return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F)
            return false;
    return true;
}

bool XdgUrlOpener::open(const std::string& url)
{
    if (!acceptable(url))
        return false;
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0)
        return false;
    // The browser may take its time: reap the helper without holding up the caller.
    std::thread(
        [pid]
        {
            int status = 0;
            // A signal can interrupt the wait; giving up then would leave a zombie.
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR)
            {
            }
        })
        .detach();
    return true;
}

} // namespace platform
