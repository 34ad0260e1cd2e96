/*
 * Wraps the derived class's do_open and do_close and keeps the mode, which doubles as the open
 * flag: it is set only after a successful open and cleared only after a successful close.
 */
#include "tavok/fs/AbstractFile.h"

#include "platform/system/Process.h"

#include <algorithm>

namespace tavok
{

std::size_t page_size()
{
    static const std::size_t size = []
    {
        const std::size_t reported = platform::process().page_size();
        return reported ? reported : std::size_t{4096};
    }();
    return size;
}

AbstractFile::AbstractFile()
{
    page_size();
}

bool AbstractFile::open(const std::string& name, unsigned mode)
{
    if (!do_open(name, mode))
        return false;
    mode_ = mode;
    return true;
}

bool AbstractFile::close()
{
    if (!is_open() || !do_close())
        return false;
    mode_ = 0;
    return true;
}

std::size_t AbstractFile::text_position_length(const char* begin, const char* end) const
{
    const auto length = static_cast<std::size_t>(end - begin);
    if (mode_ & open_mode::binary)
        return length;
    // The 3 characters "a\nb" count as 4 in text mode.
    return length + static_cast<std::size_t>(std::count(begin, end, '\n'));
}

} // namespace tavok
