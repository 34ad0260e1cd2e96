#include "platform/system/InstanceLock.h"

#include "platform/files/SpecialFolders.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform
{
namespace
{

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
        return;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
    {
        ::close(fd);
        return;
    }
    fd_ = fd;
    ::unlink(notify_path_.c_str()); // a request left from an earlier run is stale
}

InstanceLock::~InstanceLock()
{
    if (fd_ >= 0)
    {
        ::unlink(notify_path_.c_str());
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
    return fd_ >= 0 && ::unlink(notify_path_.c_str()) == 0;
}

} // namespace platform
