#pragma once

#include "tavok/fs/File.h"

#include <memory>
#include <streambuf>
#include <string>

namespace tavok::io
{

// A stream buffer that can describe why it failed.
class StreamBufEx : public std::streambuf
{
public:
    // The attached file's last error, or null.
    virtual const ErrorInfo* error_info() const { return nullptr; }
    // A name given to the buffer (empty by default), used to describe a failed stream.
    virtual std::string name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }

private:
    std::string name_;
};

// A standard file stream buffer over an attached engine file (not owned). Narrow characters
// pass unchanged; text-mode newline translation is the file's.
class BasicFileBuf : public StreamBufEx
{
public:
    BasicFileBuf() = default;
    ~BasicFileBuf() override;
    BasicFileBuf(const BasicFileBuf&) = delete;
    BasicFileBuf& operator=(const BasicFileBuf&) = delete;

    bool is_open() const { return file_ && file_->is_open(); }
    // Flushes pending writes and closes the file; null when either failed.
    BasicFileBuf* close();
    const ErrorInfo* error_info() const override { return file_ ? &file_->error_info() : nullptr; }

protected:
    void attach_file(File* file) { file_ = file; }

    int_type overflow(int_type c) override;
    int_type pbackfail(int_type c) override;
    std::streamsize showmanyc() override;
    int_type underflow() override;
    pos_type seekoff(off_type offset, std::ios_base::seekdir dir, std::ios_base::openmode which) override;
    pos_type seekpos(pos_type position, std::ios_base::openmode which) override;
    std::streambuf* setbuf(char* buffer, std::streamsize size) override;
    int sync() override;

private:
    bool has_mode(unsigned bit) const { return file_ && (file_->mode() & bit); }
    void make_buffer();
    void leave_putback();
    void clear_areas();
    int_type fail();
    // The stream's logical position while reading: the file's minus the text still buffered.
    int64_t read_position() const;
    // The stream's position answered from the buffer alone; -1 when only the file can tell.
    int64_t buffered_position() const;
    // Moves inside the bytes the buffer holds (read or written) without touching the file.
    bool seek_in_buffer(int64_t target);
    char* written_end() const { return put_high_ && put_high_ > pptr() ? put_high_ : pptr(); }

    File* file_ = nullptr;
    std::unique_ptr<char[]> owned_;
    char* buffer_ = nullptr;
    std::size_t size_ = 0;
    bool reading_ = false;
    bool writing_ = false;
    bool failed_ = false;
    bool in_putback_ = false;
    // In binary mode (not appending), the file offset of the first byte of the buffer; -1 when
    // unknown. Positions are then answered without asking the file.
    int64_t area_position_ = -1;
    // The furthest byte written when the put pointer was moved back to fill in a length.
    char* put_high_ = nullptr;
    char putback_slot_ = 0;
    char* saved_begin_ = nullptr;
    char* saved_next_ = nullptr;
    char* saved_end_ = nullptr;
};

// A file stream buffer that owns its file.
class FileBuf : public BasicFileBuf
{
public:
    FileBuf() { attach_file(&file_); }
    // Reads or writes a handle opened elsewhere; the handle stays owned by its opener.
    FileBuf(int handle, unsigned mode);
    ~FileBuf() override;

    // Opens the own file with open_mode bits; this or null.
    FileBuf* open(const std::string& name, unsigned mode);

private:
    File file_;
};

} // namespace tavok::io
