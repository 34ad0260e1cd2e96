/*
 * Wraps POSIX descriptor calls so that failures come back in the return values. open_file hands
 * out a descriptor that the caller must give to close_file once, after the last use. Reading,
 * writing and seeking share the descriptor's one file position, so their order matters.
 */
#include "platform/files/FileHandle.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform
{

FileOpenResult open_file(const std::string& path, FileAccess access, FileCreation creation)
{
    int flags = O_CLOEXEC;
    switch (access)
    {
    case FileAccess::read:
        flags |= O_RDONLY;
        break;
    case FileAccess::write:
        flags |= O_WRONLY;
        break;
    case FileAccess::read_write:
        flags |= O_RDWR;
        break;
    }
    switch (creation)
    {
    case FileCreation::open_existing:
        break;
    case FileCreation::open_always:
        flags |= O_CREAT;
        break;
    case FileCreation::create_always:
        flags |= O_CREAT | O_TRUNC;
        break;
    case FileCreation::create_new:
        flags |= O_CREAT | O_EXCL;
        break;
    }
    // The mode 0644 counts only when the call creates the file, and the umask can narrow it.
    int fd;
    do
        fd = ::open(path.c_str(), flags, 0644);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return {-1, errno};
    // A folder opens for reading on POSIX, but is no file for the layers above.
    struct stat info
    {
    };
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode))
    {
        ::close(fd);
        // Named outright: open and fstat both succeeded, so errno holds nothing useful.
        return {-1, EISDIR};
    }
    return {fd, 0};
}

// Not retried on EINTR, because Linux has already released the descriptor and its number may
// belong to another file by then.
int close_file(int handle)
{
    return ::close(handle) == 0 ? 0 : errno;
}

// Loops because one read may return less than asked: for 100 bytes, a read of 60 and then 0 gives
// {60, 0}. After an error, bytes still counts what arrived before it.
FileIoResult read_file(int handle, void* buffer, std::size_t count)
{
    auto* bytes = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < count)
    {
        const ssize_t n = ::read(handle, bytes + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return {done, errno};
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return {done, 0};
}

FileIoResult write_file(int handle, const void* buffer, std::size_t count)
{
    const auto* bytes = static_cast<const char*>(buffer);
    std::size_t done = 0;
    while (done < count)
    {
        const ssize_t n = ::write(handle, bytes + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes is reported as EIO, since going on could loop forever.
        if (n <= 0)
            return {done, n < 0 ? errno : EIO};
        done += static_cast<std::size_t>(n);
    }
    return {done, 0};
}

// The position returned counts from the start whatever the origin: in a 100-byte file, offset -10
// from the end gives 90.
FileSeekResult seek_file(int handle, int64_t offset, SeekOrigin origin)
{
    const int whence = origin == SeekOrigin::begin     ? SEEK_SET
                       : origin == SeekOrigin::current ? SEEK_CUR
                                                       : SEEK_END;
    const off_t position = ::lseek(handle, static_cast<off_t>(offset), whence);
    if (position < 0)
        return {-1, errno};
    return {static_cast<int64_t>(position), 0};
}

int64_t file_size(int handle)
{
    struct stat info
    {
    };
    if (::fstat(handle, &info) != 0)
        return -1;
    return static_cast<int64_t>(info.st_size);
}

int sync_file(int handle)
{
    return ::fsync(handle) == 0 ? 0 : errno;
}

} // namespace platform
