#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform
{

// Raw file descriptors for the core's file object; every result carries the errno of a failure.
enum class FileAccess
{
    read,
    write,
    read_write
};

enum class FileCreation
{
    open_existing, // fail when the file is missing
    open_always,   // create when missing, keep the content
    create_always, // create when missing, empty it otherwise
    create_new     // create, and fail with EEXIST when something is there
};

enum class SeekOrigin
{
    begin,
    current,
    end
};

struct FileOpenResult
{
    int handle = -1; // -1 on failure
    int error = 0;
};

struct FileIoResult
{
    std::size_t bytes = 0;
    int error = 0; // 0 unless the call failed
};

struct FileSeekResult
{
    int64_t position = -1; // -1 on failure
    int error = 0;
};

FileOpenResult open_file(const std::string& path, FileAccess access, FileCreation creation);
// 0 or the errno of the failure.
int close_file(int handle);
// One read; fewer bytes than asked only at the end of the file.
FileIoResult read_file(int handle, void* buffer, std::size_t count);
// Writes every byte unless the system fails.
FileIoResult write_file(int handle, const void* buffer, std::size_t count);
FileSeekResult seek_file(int handle, int64_t offset, SeekOrigin origin);
// Size in bytes, -1 on failure.
int64_t file_size(int handle);
// 0 or the errno of the failure.
int sync_file(int handle);

} // namespace platform
