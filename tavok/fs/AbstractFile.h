#pragma once

#include "tavok/error/ErrorInfo.h"
#include "tavok/fs/OpenMode.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace tavok
{

// The memory page size, fetched once; 4096 when the system reports none.
std::size_t page_size();

// A file of the engine; every failure is reported on "tavok.io" and kept as the last error.
class AbstractFile
{
public:
    AbstractFile();
    virtual ~AbstractFile() = default;
    AbstractFile(const AbstractFile&) = delete;
    AbstractFile& operator=(const AbstractFile&) = delete;

    // Opens with open_mode bits; on success the mode is kept.
    bool open(const std::string& name, unsigned mode);
    // True when the file was open and closed cleanly.
    bool close();
    bool is_open() const { return mode_ != 0; }
    // 0 while closed.
    unsigned mode() const { return mode_; }

    // File bytes a range of read text occupied: newlines count two in text mode (CR LF).
    std::size_t text_position_length(const char* begin, const char* end) const;

    virtual uint64_t size() = 0;
    virtual bool flush() = 0;
    virtual std::size_t read(void* buffer, std::size_t count) = 0;
    virtual std::size_t write(const void* buffer, std::size_t count) = 0;
    // origin 0 begin, 1 current, 2 end; the new position or -1.
    virtual int64_t seek(int64_t offset, int origin) = 0;
    virtual const ErrorInfo& error_info() const = 0;

protected:
    virtual bool do_open(const std::string& name, unsigned mode) = 0;
    virtual bool do_close() = 0;

    unsigned mode_ = 0;
};

} // namespace tavok
