#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform
{

// A read-only view of a whole file, shared with other readers; unmapped when destroyed.
class FileMapping
{
public:
    FileMapping() = default;
    ~FileMapping();
    FileMapping(const FileMapping&) = delete;
    FileMapping& operator=(const FileMapping&) = delete;

    // Maps the file; false when it can't be opened or mapped (an empty file can't be).
    bool Open(const std::string& path);

    const uint8_t* data() const { return data_; }
    size_t size() const { return size_; }

private:
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
};

} // namespace platform
