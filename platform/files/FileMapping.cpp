/*
 * Maps a whole regular file read-only and unmaps it when the object is destroyed; a failed Open
 * leaves the object as it was.
 */
#include "platform/files/FileMapping.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform
{

FileMapping::~FileMapping()
{
    if (data_)
        munmap(const_cast<uint8_t*>(data_), size_);
}

bool FileMapping::Open(const std::string& path)
{
    // One mapping per object: overwriting data_ would lose the pointer needed to unmap the first.
    if (data_)
        return false;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info
    {
    };
    // Stays MAP_FAILED for a folder or an empty file, as mmap refuses a length of 0.
    void* view = MAP_FAILED;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
        view = mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_SHARED, fd, 0);
    // The mapping keeps the file's pages; the descriptor is no longer needed.
    close(fd);
    if (view == MAP_FAILED)
        return false;
    data_ = static_cast<const uint8_t*>(view);
    size_ = static_cast<size_t>(info.st_size);
    return true;
}

} // namespace platform
