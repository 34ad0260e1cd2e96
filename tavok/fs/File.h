#pragma once

#include "tavok/fs/AbstractFile.h"

namespace tavok
{

// A file over a system file handle. Text mode reads turn CR LF into LF and stop at 0x1A;
// writes are never translated.
class File : public AbstractFile
{
public:
    File() = default;
    ~File() override;

    // Uses an already open handle without owning it; false when open or the handle is -1.
    bool attach(int handle, unsigned mode);
    int handle() const { return handle_; }
    // The name the file was opened with; empty for an attached handle or while closed.
    const std::string& path() const { return path_; }

    uint64_t size() override;
    bool flush() override;
    std::size_t read(void* buffer, std::size_t count) override;
    std::size_t write(const void* buffer, std::size_t count) override;
    int64_t seek(int64_t offset, int origin) override;
    const ErrorInfo& error_info() const override { return last_error_; }

protected:
    bool do_open(const std::string& name, unsigned mode) override;
    bool do_close() override;

private:
    // Records the error and writes what failed with the system's text on the error channel.
    void report_failure(const char* what, int error);
    std::size_t compact_text(char* bytes, std::size_t count);

    std::string path_;
    int handle_ = -1;
    bool owns_handle_ = false;
    SystemErrorInfo last_error_;
};

} // namespace tavok
