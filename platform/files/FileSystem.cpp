/*
 * Wraps POSIX file calls so that failures come back as errno values instead of through the global.
 * Single operations make one or two system calls, while make_directories walks a path from its top
 * and copy_file loops over a buffer. remove_tree opens the folder and lets empty_folder work
 * downwards through descriptors, deleting contents before the folders that hold them.
 */
#include "platform/files/FileSystem.h"

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace platform
{
namespace
{
// Closes the descriptor when the scope ends. In "return errno" the value is read before this
// destructor runs, so close cannot alter the result.
struct FdCloser
{
    int fd;
    ~FdCloser()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

struct DirCloser
{
    void operator()(DIR* dir) const { ::closedir(dir); }
};

// Empties the folder open as dir_fd; every entry is looked at without following links.
int empty_folder(int dir_fd)
{
    // fdopendir takes ownership of its descriptor, so give it a copy.
    const int copy = ::dup(dir_fd);
    if (copy < 0)
        return errno;
    std::unique_ptr<DIR, DirCloser> dir(::fdopendir(copy));
    if (!dir)
    {
        // close may overwrite errno, so it is saved first. The copy is closed by hand because no
        // DIR took it over.
        const int error = errno;
        ::close(copy);
        return error;
    }
    int first_error = 0;
    while (const dirent* entry = ::readdir(dir.get()))
    {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat info
        {
        };
        if (::fstatat(dir_fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        {
            // Only the first error is kept, and the loop goes on so that the other entries are
            // still deleted.
            first_error = first_error ? first_error : errno;
            continue;
        }
        int error = 0;
        if (S_ISDIR(info.st_mode))
        {
            // Opening relative to dir_fd keeps the walk inside this folder even if a path above it
            // is renamed. Each level holds its own descriptor and a copy, so depth is bounded by
            // the process's descriptor limit.
            const int child = ::openat(dir_fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (child < 0)
                error = errno;
            else
            {
                FdCloser closer{child};
                error = empty_folder(child);
            }
            // A child that could not be emptied is not removed, which keeps the original error
            // instead of "not empty".
            if (error == 0 && ::unlinkat(dir_fd, name.c_str(), AT_REMOVEDIR) != 0)
                error = errno;
        }
        else if (::unlinkat(dir_fd, name.c_str(), 0) != 0)
            error = errno;
        if (error && !first_error)
            first_error = error;
    }
    return first_error;
}
} // namespace

bool path_exists(const std::string& path)
{
    struct stat info
    {
    };
    return ::stat(path.c_str(), &info) == 0;
}

int make_directory(const std::string& path)
{
    return ::mkdir(path.c_str(), 0755) == 0 ? 0 : errno;
}

int make_directories(const std::string& path, unsigned mode)
{
    // Each prefix that ends at a slash or at the end of the path is handled in turn: "/a/b" gives
    // "/a", then "/a/b". Starting at 1 avoids an empty prefix for absolute paths. An empty path
    // creates nothing and returns 0.
    for (std::size_t end = 1; end <= path.size(); ++end)
    {
        if (end != path.size() && path[end] != '/')
            continue;
        const std::string part = path.substr(0, end);
        struct stat info
        {
        };
        if (::stat(part.c_str(), &info) == 0)
        {
            if (!S_ISDIR(info.st_mode))
                return ENOTDIR;
            continue;
        }
        // Another process may create the folder between stat and mkdir, so EEXIST is not a
        // failure.
        if (::mkdir(part.c_str(), static_cast<mode_t>(mode)) != 0 && errno != EEXIST)
            return errno;
    }
    return 0;
}

std::string current_folder()
{
    std::string folder(256, '\0');
    // ERANGE means the buffer is too small: it grows from 256 to 512 and so on. Other errors end
    // the attempt.
    while (::getcwd(folder.data(), folder.size()) == nullptr)
    {
        if (errno != ERANGE)
            return {};
        folder.resize(folder.size() * 2);
    }
    // Cuts the unused zero bytes after the path, which would otherwise count in the string's size.
    folder.resize(std::char_traits<char>::length(folder.c_str()));
    return folder;
}

int remove_file(const std::string& path)
{
    return ::unlink(path.c_str()) == 0 ? 0 : errno;
}

int move_file(const std::string& from, const std::string& to)
{
    // link + unlink refuses an existing destination atomically, where rename would replace it.
    if (::link(from.c_str(), to.c_str()) == 0)
        return ::unlink(from.c_str()) == 0 ? 0 : errno;
    const int error = errno;
    if (error == EEXIST || error == ENOENT)
        return error;
    // Folders, other file systems or no hard links: check, then rename.
    if (path_exists(to))
        return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int copy_file(const std::string& from, const std::string& to, bool overwrite)
{
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return errno;
    FdCloser in_closer{in};
    // O_EXCL makes the check for an existing file and its creation a single step.
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (overwrite ? O_TRUNC : O_EXCL);
    const int out = ::open(to.c_str(), flags, 0644);
    if (out < 0)
        return errno;
    FdCloser out_closer{out};
    char buffer[16384];
    for (;;)
    {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return 0;
        // write may accept only part of the data: after 10000 of 16384 bytes, the next round sends
        // the remaining 6384.
        for (ssize_t done = 0; done < n;)
        {
            const ssize_t w = ::write(out, buffer + done, static_cast<std::size_t>(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            // A write of zero bytes would repeat forever, so it is reported as EIO.
            if (w <= 0)
                return w < 0 ? errno : EIO;
            done += w;
        }
    }
}

int remove_tree(const std::string& path)
{
    if (path.empty())
        return ENOENT;
    // O_NOFOLLOW: a link given as the tree itself is not entered either.
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int error;
    {
        FdCloser closer{fd};
        error = empty_folder(fd);
    }
    if (error)
        return error;
    return ::rmdir(path.c_str()) == 0 ? 0 : errno;
}

} // namespace platform
