/*
 * Uses a non-blocking flock on a named file to let one instance run, and a second file beside it
 * as a wake-up flag. The lock goes with its descriptor, not with the file, so a leftover lock file
 * blocks nobody. Others create the flag with notify_owner; the holder deletes it with
 * take_notification.
 */
#include "platform/system/InstanceLock.h"

#include "platform/files/SpecialFolders.h"
#include "platform/system/ErrorText.h"
#include "platform/system/ForkedChildren.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform
{
namespace
{

// Other characters and leading dots are dropped, so no path can form: "../A b" becomes "ab".
std::string file_name(const std::string& name)
{
    std::string out;
    for (char c : name)
    {
        if (c >= 'A' && c <= 'Z')
            out += static_cast<char>(c - 'A' + 'a');
        else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
                 (c == '.' && !out.empty()))
            out += c;
    }
    return out.empty() ? "instance" : out;
}

} // namespace

InstanceLock::InstanceLock(const std::string& name, const std::string& folder)
{
    const std::string dir = folder.empty() ? special_folders().runtime_folder() : folder;
    ::mkdir(dir.c_str(), 0700);
    path_ = dir + "/" + file_name(name) + ".lock";
    notify_path_ = dir + "/" + file_name(name) + ".notify";
    const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
    {
        error_ = "cannot open " + path_ + ": " + system_error_text(errno);
        return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
    {
        // Saved because close may change errno.
        const int code = errno;
        ::close(fd);
        if (code == EWOULDBLOCK)
            held_elsewhere_ = true;
        else
            error_ = "cannot lock " + path_ + ": " + system_error_text(code);
        return;
    }
    fd_ = fd;
    // A helper a library forks (a message box) would hold the lock past the game's end.
    close_in_forked_children(fd_);
    ::unlink(notify_path_.c_str()); // a request left from an earlier run is stale
}

InstanceLock::~InstanceLock()
{
    if (fd_ >= 0)
    {
        ::unlink(notify_path_.c_str());
        // Taken off the list before closing, or children would close an unrelated file that reuses
        // the number.
        keep_in_forked_children(fd_);
        ::close(fd_);
    }
}

bool InstanceLock::notify_owner() const
{
    const int fd = ::open(notify_path_.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

bool InstanceLock::take_notification() const
{
    // Deleting succeeds once per file, so several requests before a check count as one.
    return fd_ >= 0 && ::unlink(notify_path_.c_str()) == 0;
}

} // namespace platform
