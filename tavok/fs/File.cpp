/*
 * Implements the engine's file on top of platform handles. Opening translates the mode bits into
 * an access and a creation choice, and a failure is kept in last_error_ and logged. Text mode
 * affects reading only: read() passes the bytes through compact_text, while write() stores them
 * unchanged. A handle is either opened here and closed with the file, or attached and merely let
 * go.
 */
#include "tavok/fs/File.h"

#include "platform/files/FileHandle.h"
#include "platform/system/ErrorText.h"
#include "tavok/log/CoreChannels.h"

#include <cerrno>
#include <cstring>
#include <ostream>

namespace tavok
{
namespace
{
struct OpenChoice
{
    bool valid = false;
    platform::FileAccess access = platform::FileAccess::read;
    platform::FileCreation creation = platform::FileCreation::open_existing;
    bool emptied = false;
};

OpenChoice choose(unsigned mode)
{
    using platform::FileAccess;
    using platform::FileCreation;
    using namespace open_mode;
    // ate and binary do not influence how the file is opened and are masked out. Combinations not
    // listed, such as app without out, are refused.
    switch (mode & ~(ate | binary))
    {
    case in:
        return {true, FileAccess::read, FileCreation::open_existing, false};
    case out:
    case out | app:
        return {true, FileAccess::write, FileCreation::open_always, false};
    case out | trunc:
        return {true, FileAccess::write, FileCreation::create_always, true};
    case in | out:
        return {true, FileAccess::read_write, FileCreation::open_always, false};
    case in | out | trunc:
        return {true, FileAccess::read_write, FileCreation::create_always, true};
    default:
        return {};
    }
}
} // namespace

File::~File()
{
    // Has to happen here: in the base destructor do_close would be pure virtual again.
    close();
}

bool File::attach(int handle, unsigned mode)
{
    if (handle_ != -1 || handle == -1)
        return false;
    handle_ = handle;
    // A borrowed handle stays open when this file is closed.
    owns_handle_ = false;
    mode_ = mode;
    return true;
}

bool File::do_open(const std::string& name, unsigned mode)
{
    if (handle_ != -1)
        return false;
    const OpenChoice choice = choose(mode);
    if (!choice.valid)
        return false;
    const platform::FileOpenResult opened = platform::open_file(name, choice.access, choice.creation);
    int error = opened.error;
    // A failed seek to the end counts as a failed open, so the handle just obtained is closed
    // again below.
    if (opened.handle >= 0 && (mode & open_mode::ate))
        error = platform::seek_file(opened.handle, 0, platform::SeekOrigin::end).error;
    if (opened.handle < 0 || error != 0)
    {
        if (opened.handle >= 0)
            platform::close_file(opened.handle);
        // EIO stands in for a missing code, because set_code(0) would pick up the thread's last
        // error instead.
        last_error_.set_code(static_cast<uint32_t>(error ? error : EIO));
        // Modes that include reading, in | out among them, only warn; write-only modes log an
        // error.
        LogChannel& channel = (mode & open_mode::in) ? io_warning_log : io_error_log;
        channel.line_at((mode & open_mode::in) ? 1 : 0)
            << "'" << name << "' open failed: " << last_error_.description() << std::endl;
        return false;
    }
    handle_ = opened.handle;
    owns_handle_ = true;
    path_ = name;
    io_info_log.line_at(5) << "'" << name << "' file opened." << std::endl;
    return true;
}

bool File::do_close()
{
    if (handle_ == -1)
        return false;
    bool closed = true;
    if (owns_handle_)
        closed = platform::close_file(handle_) == 0;
    handle_ = -1;
    owns_handle_ = false;
    path_.clear();
    return closed;
}

void File::report_failure(const char* what, int error)
{
    last_error_.set_code(static_cast<uint32_t>(error ? error : EIO));
    io_error_log.line() << what << " failed: " << last_error_.description() << std::endl;
}

uint64_t File::size()
{
    if (handle_ == -1)
        return 0;
    const int64_t size = platform::file_size(handle_);
    return size < 0 ? 0 : static_cast<uint64_t>(size);
}

bool File::flush()
{
    if (!is_open())
        return false;
    if (const int error = platform::sync_file(handle_); error != 0)
    {
        report_failure("flush", error);
        return false;
    }
    return true;
}

std::size_t File::read(void* buffer, std::size_t count)
{
    if (handle_ == -1)
        return 0;
    const platform::FileIoResult result = platform::read_file(handle_, buffer, count);
    if (result.error != 0)
    {
        report_failure("reading", result.error);
        return 0;
    }
    if ((mode_ & open_mode::binary) || result.bytes == 0)
        return result.bytes;
    return compact_text(static_cast<char*>(buffer), result.bytes);
}

// Turns CR LF into LF in place and ends the text at 0x1A, leaving the file at that byte.
std::size_t File::compact_text(char* bytes, std::size_t count)
{
    // kept never passes i, so writing in place cannot overwrite unread bytes: "a\r\nb" shrinks
    // from 4 bytes to 3.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i)
    {
        const char c = bytes[i];
        if (c == '\x1a')
        {
            // The file already stands behind the whole block: with 10 bytes read and the mark at
            // index 6, it goes back 4. The next read then meets the mark first and returns 0, so
            // the text stays ended.
            platform::seek_file(handle_, -static_cast<int64_t>(count - i), platform::SeekOrigin::current);
            break;
        }
        // Only the CR is dropped; the next round keeps the LF.
        if (c == '\r' && i + 1 < count && bytes[i + 1] == '\n')
            continue;
        if (c == '\r' && i + 1 == count)
        {
            // The pair may straddle two reads: peek at the next byte and give it back.
            char next = 0;
            const platform::FileIoResult peek = platform::read_file(handle_, &next, 1);
            if (peek.bytes == 1)
            {
                platform::seek_file(handle_, -1, platform::SeekOrigin::current);
                // The CR is dropped here and the LF arrives with the next read. A CR before
                // another byte or at the end of the file is kept.
                if (next == '\n')
                    continue;
            }
        }
        bytes[kept++] = c;
    }
    return kept;
}

std::size_t File::write(const void* buffer, std::size_t count)
{
    if (handle_ == -1)
        return 0;
    // Moving to the end before each write makes appending independent of earlier seeks and reads.
    if (mode_ & open_mode::app)
        platform::seek_file(handle_, 0, platform::SeekOrigin::end);
    const platform::FileIoResult result = platform::write_file(handle_, buffer, count);
    if (result.error != 0)
        report_failure("writing", result.error);
    // After an error this is still the count the platform reported, not a forced 0.
    return result.bytes;
}

int64_t File::seek(int64_t offset, int origin)
{
    if (handle_ == -1)
        return -1;
    platform::SeekOrigin from;
    switch (origin)
    {
    case 0:
        if (offset < 0)
            return -1;
        from = platform::SeekOrigin::begin;
        break;
    case 1:
        from = platform::SeekOrigin::current;
        break;
    case 2:
        // With a size of 10, an offset of -10 reaches the start and -11 is refused. Refusals made
        // here leave last_error_ as it was.
        if (offset < 0 && static_cast<uint64_t>(-offset) > size())
            return -1;
        from = platform::SeekOrigin::end;
        break;
    default:
        return -1;
    }
    const platform::FileSeekResult result = platform::seek_file(handle_, offset, from);
    // A failed seek is recorded but, unlike failed reads and writes, not logged.
    if (result.error != 0)
        last_error_.set_code(static_cast<uint32_t>(result.error));
    return result.position;
}

} // namespace tavok
