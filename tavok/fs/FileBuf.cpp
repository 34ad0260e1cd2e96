#include "tavok/fs/FileBuf.h"

namespace tavok::io
{

BasicFileBuf::~BasicFileBuf()
{
    close();
}

BasicFileBuf* BasicFileBuf::close()
{
    bool ok = true;
    if (writing_ && traits_type::eq_int_type(overflow(traits_type::eof()), traits_type::eof()))
        ok = false;
    if (!file_ || !file_->close())
        ok = false;
    clear_areas();
    in_putback_ = false;
    failed_ = false;
    return ok ? this : nullptr;
}

void BasicFileBuf::make_buffer()
{
    if (buffer_)
        return;
    const std::size_t page = page_size();
    size_ = (4096 + page - 1) / page * page;
    owned_ = std::make_unique<char[]>(size_);
    buffer_ = owned_.get();
}

void BasicFileBuf::clear_areas()
{
    setg(nullptr, nullptr, nullptr);
    setp(nullptr, nullptr);
    reading_ = false;
    writing_ = false;
    area_position_ = -1;
    put_high_ = nullptr;
}

BasicFileBuf::int_type BasicFileBuf::fail()
{
    failed_ = true;
    setg(nullptr, nullptr, nullptr);
    setp(nullptr, nullptr);
    return traits_type::eof();
}

void BasicFileBuf::leave_putback()
{
    if (!in_putback_)
        return;
    in_putback_ = false;
    setg(saved_begin_, saved_next_, saved_end_);
}

BasicFileBuf::int_type BasicFileBuf::overflow(int_type c)
{
    const bool flush_only = traits_type::eq_int_type(c, traits_type::eof());
    if (failed_ || !is_open() || !has_mode(open_mode::out) || reading_)
        return traits_type::eof();
    if (!writing_)
    {
        make_buffer();
        writing_ = true;
        if (has_mode(open_mode::app))
            file_->seek(0, 2);
        else if (has_mode(open_mode::binary))
            area_position_ = file_->seek(0, 1);
        // The put area ends one character early: the overflowing character goes there.
        setp(buffer_, buffer_ + size_ - 1);
    }
    if (!flush_only && pptr() < epptr())
    {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
        return c;
    }
    // A full put area has its pointer at the end, so written_end() is the end then.
    std::size_t count = static_cast<std::size_t>(written_end() - pbase());
    std::size_t position = static_cast<std::size_t>(pptr() - pbase());
    if (!flush_only)
    {
        *pptr() = traits_type::to_char_type(c);
        ++count;
        ++position;
    }
    if (count > 0 && file_->write(pbase(), count) != count)
        return fail();
    if (area_position_ >= 0)
    {
        // Flushed while moved back over written bytes: carry on from the stream's own position.
        if (position != count && file_->seek(area_position_ + static_cast<int64_t>(position), 0) < 0)
            return fail();
        area_position_ += static_cast<int64_t>(position);
    }
    put_high_ = nullptr;
    setp(buffer_, buffer_ + size_ - 1);
    return traits_type::not_eof(c);
}

BasicFileBuf::int_type BasicFileBuf::underflow()
{
    if (in_putback_)
    {
        leave_putback();
        if (gptr() < egptr())
            return traits_type::to_int_type(*gptr());
    }
    if (failed_ || !is_open() || !has_mode(open_mode::in) || writing_)
        return traits_type::eof();
    make_buffer();
    reading_ = true;
    for (;;)
    {
        const int64_t before = file_->seek(0, 1);
        const std::size_t got = file_->read(buffer_, size_);
        if (got > 0)
        {
            area_position_ = has_mode(open_mode::binary) ? before : -1;
            setg(buffer_, buffer_, buffer_ + got);
            return traits_type::to_int_type(*gptr());
        }
        // Text mode can drop a whole block (a lone CR LF pair); stop only where the file stands still.
        if (before < 0 || file_->seek(0, 1) == before)
        {
            // The empty buffer stands at the end of the file: kept at the old buffer's start, a
            // seek back there would be taken for one to where the stream already is.
            area_position_ = has_mode(open_mode::binary) ? before : -1;
            setg(buffer_, buffer_, buffer_);
            return traits_type::eof();
        }
    }
}

BasicFileBuf::int_type BasicFileBuf::pbackfail(int_type c)
{
    if (!reading_ && !in_putback_)
        return traits_type::eof();
    const bool no_char = traits_type::eq_int_type(c, traits_type::eof());
    if (gptr() > eback())
    {
        gbump(-1);
        if (!no_char && !traits_type::eq(*gptr(), traits_type::to_char_type(c)))
            *gptr() = traits_type::to_char_type(c);
        return traits_type::not_eof(c);
    }
    if (in_putback_ || no_char)
        return traits_type::eof();
    saved_begin_ = eback();
    saved_next_ = gptr();
    saved_end_ = egptr();
    putback_slot_ = traits_type::to_char_type(c);
    setg(&putback_slot_, &putback_slot_, &putback_slot_ + 1);
    in_putback_ = true;
    return c;
}

std::streamsize BasicFileBuf::showmanyc()
{
    if (!is_open() || writing_ || failed_)
        return -1;
    if (in_putback_)
        return egptr() - gptr();
    const int64_t position = file_->seek(0, 1);
    const int64_t left = static_cast<int64_t>(file_->size()) - position;
    return position >= 0 && left > 0 ? static_cast<std::streamsize>(left) : 0;
}

int64_t BasicFileBuf::read_position() const
{
    const int64_t position = file_->seek(0, 1);
    if (position < 0 || !reading_)
        return position;
    return position - static_cast<int64_t>(file_->text_position_length(gptr(), egptr()));
}

int64_t BasicFileBuf::buffered_position() const
{
    // A file open both ways switches between reading and writing only at a real seek.
    if (area_position_ < 0 || in_putback_ || (has_mode(open_mode::in) && has_mode(open_mode::out)))
        return -1;
    if (writing_)
        return area_position_ + (pptr() - pbase());
    if (reading_)
        return area_position_ + (gptr() - eback());
    return -1;
}

bool BasicFileBuf::seek_in_buffer(int64_t target)
{
    const int64_t offset = target - area_position_;
    if (area_position_ < 0 || in_putback_ || offset < 0)
        return false;
    if (writing_ && offset <= written_end() - pbase())
    {
        put_high_ = written_end();
        pbump(static_cast<int>(pbase() + offset - pptr()));
        return true;
    }
    if (reading_ && offset <= egptr() - eback())
    {
        setg(eback(), eback() + offset, egptr());
        return true;
    }
    return false;
}

BasicFileBuf::pos_type BasicFileBuf::seekoff(off_type offset, std::ios_base::seekdir dir,
                                             std::ios_base::openmode)
{
    const pos_type failed(off_type(-1));
    if (!is_open() || failed_)
        return failed;
    // Object streams ask where they stand and go back to fill in lengths for every object:
    // answered from the buffer, that costs no system call.
    if (const int64_t here = buffered_position(); here >= 0 && dir != std::ios_base::end)
    {
        const int64_t target = dir == std::ios_base::beg ? offset : here + offset;
        if (target == here || seek_in_buffer(target))
            return pos_type(target);
    }
    if (writing_ && traits_type::eq_int_type(overflow(traits_type::eof()), traits_type::eof()))
        return failed;
    leave_putback();
    const bool binary = has_mode(open_mode::binary);
    if (offset != 0 && !binary)
        return failed;
    if (dir == std::ios_base::cur && offset == 0 && reading_ && !binary)
    {
        // Asking where a text stream stands must not disturb what it still has to read.
        return pos_type(read_position());
    }
    int64_t target;
    switch (dir)
    {
    case std::ios_base::beg:
        target = file_->seek(offset, 0);
        break;
    case std::ios_base::cur:
    {
        const int64_t here = read_position();
        target = here < 0 ? -1 : file_->seek(here + offset, 0);
        break;
    }
    case std::ios_base::end:
        target = file_->seek(offset, 2);
        break;
    default:
        return failed;
    }
    if (target < 0)
        return failed;
    clear_areas();
    return pos_type(target);
}

BasicFileBuf::pos_type BasicFileBuf::seekpos(pos_type position, std::ios_base::openmode which)
{
    return seekoff(off_type(position), std::ios_base::beg, which);
}

std::streambuf* BasicFileBuf::setbuf(char* buffer, std::streamsize size)
{
    if (buffer_ || reading_ || writing_ || failed_)
        return this;
    if (buffer && size > 0)
    {
        buffer_ = buffer;
        size_ = static_cast<std::size_t>(size);
    }
    else if (!buffer && size == 0)
    {
        owned_ = std::make_unique<char[]>(1);
        buffer_ = owned_.get();
        size_ = 1;
    }
    return this;
}

int BasicFileBuf::sync()
{
    if (writing_ && traits_type::eq_int_type(overflow(traits_type::eof()), traits_type::eof()))
        return -1;
    return 0;
}

FileBuf::FileBuf(int handle, unsigned mode)
{
    file_.attach(handle, mode);
    attach_file(&file_);
}

FileBuf::~FileBuf()
{
    // The file is a member and goes before the base class's destructor runs.
    close();
    attach_file(nullptr);
}

FileBuf* FileBuf::open(const std::string& name, unsigned mode)
{
    return file_.open(name, mode) ? this : nullptr;
}

} // namespace tavok::io
