#include "platform/files/AtomicFileReplace.h"

#include "platform/files/FileSystem.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform
{
namespace
{
// Between the target's name and the six letters of mkostemp: a name no player gives a copy of
// their own, so that only the program's own leftovers are ever taken for temporary files.
constexpr char temporary_marker[] = ".sunvale-temp-";

std::string folder_of(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Fails with EEXIST instead of replacing what is at the new name. Where the file system cannot
// refuse atomically, the name is tested first.
bool rename_without_replacing(const std::string& from, const std::string& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    if (path_exists(to))
    {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

// A rename is only durable once the folder holding the new name reaches the disk.
void flush_folder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}
} // namespace

AtomicFileReplace::AtomicFileReplace(std::string target, unsigned folder_mode) : target_(std::move(target))
{
    if (const int error = make_directories(folder_of(target_), folder_mode))
    {
        fail(error);
        return;
    }
    std::string pattern = target_ + temporary_marker + "XXXXXX";
    fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ < 0)
    {
        fail(errno);
        return;
    }
    temp_ = std::move(pattern);
}

AtomicFileReplace::~AtomicFileReplace()
{
    if (fd_ >= 0)
        ::close(fd_);
    if (!committed_ && !temp_.empty())
        ::unlink(temp_.c_str());
}

bool AtomicFileReplace::fail(int error)
{
    if (!error_)
        error_ = error ? error : EIO;
    return false;
}

bool AtomicFileReplace::write(const void* data, std::size_t size)
{
    if (fd_ < 0)
        return fail(EBADF);
    const char* bytes = static_cast<const char*>(data);
    while (size > 0)
    {
        const ssize_t n = ::write(fd_, bytes, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return fail(n < 0 ? errno : EIO);
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool AtomicFileReplace::commit(bool keep_backup)
{
    if (fd_ < 0 || committed_ || error_)
        return fail(EBADF);
    // The caller may have written through its own stream: the descriptor still names that file,
    // so flushing it flushes what was written.
    const bool flushed = ::fsync(fd_) == 0;
    const int flush_error = errno;
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    if (!flushed || !closed)
        return fail(flushed ? errno : flush_error);
    if (keep_backup && path_exists(target_))
    {
        // A copy, not a rename, so that the target exists at every moment.
        if (copy_file(target_, target_ + ".bak", true) == 0)
            ::chmod((target_ + ".bak").c_str(), 0644);
    }
    if (::rename(temp_.c_str(), target_.c_str()) != 0)
        return fail(errno);
    committed_ = true;
    flush_folder(folder_of(target_));
    return true;
}

bool set_aside_damaged_file(const std::string& path, std::string* aside)
{
    if (!path_exists(path))
        return false;
    for (unsigned number = 0;; ++number)
    {
        const std::string candidate = path + ".bad" + (number ? "." + std::to_string(number) : "");
        if (rename_without_replacing(path, candidate))
        {
            if (aside)
                *aside = candidate;
            return true;
        }
        // A name taken by an earlier copy is passed over; any other failure ends the search.
        if (errno != EEXIST || number == UINT_MAX)
            return false;
    }
}

int remove_stale_replacements(const std::string& folder, const std::vector<std::string>& endings)
{
    const std::string marker = temporary_marker;
    constexpr std::size_t letters = 6;
    const auto is_temporary = [&endings, &marker](const std::string& name)
    {
        if (name.size() <= marker.size() + letters)
            return false;
        const std::size_t at = name.size() - letters - marker.size();
        if (name.compare(at, marker.size(), marker) != 0 ||
            !std::all_of(name.end() - letters, name.end(),
                         [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }))
            return false;
        const std::string target = name.substr(0, at);
        return std::any_of(endings.begin(), endings.end(),
                           [&target](const std::string& ending)
                           {
                               return target.size() >= ending.size() &&
                                      target.compare(target.size() - ending.size(), ending.size(), ending) ==
                                          0;
                           });
    };
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return 0;
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(dir))
        if (entry->d_type == DT_REG && is_temporary(entry->d_name))
            stale.emplace_back(entry->d_name);
    ::closedir(dir);
    int removed = 0;
    for (const std::string& name : stale)
        removed += ::unlink((folder + "/" + name).c_str()) == 0 ? 1 : 0;
    return removed;
}

} // namespace platform
