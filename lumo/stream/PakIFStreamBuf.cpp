/*
 * Serves block reads and seeks of an object stream straight from one data file, without a buffer
 * of its own. The open file is the sole state: without one, reads give 0 and seeks fail.
 */
#include "lumo/stream/PakIFStreamBuf.h"

#include "lumo/stream/DataFile.h"
#include "zest/pak/PakAccess.h"

#include <cstdint>
#include <limits>

namespace tavok::lumo
{

PakIFStreamBuf::~PakIFStreamBuf()
{
    close();
}

bool PakIFStreamBuf::open(const std::string& path)
{
    close();
    file_ = open_data_file(path, "rb");
    set_name(file_ ? path : std::string());
    return is_open();
}

void PakIFStreamBuf::close()
{
    // Handing file_ over leaves the member null, which is what is_open tests.
    close_data_file(std::move(file_));
}

std::streamsize PakIFStreamBuf::xsgetn(char* buffer, std::streamsize count)
{
    if (!file_ || count <= 0)
        return 0;
    const auto size = static_cast<size_t>(count);
    // Asks for one element of count bytes, so the result is all or nothing: 8 bytes asked with 5
    // left give 0.
    return Zest::PakFRead(buffer, size, 1, file_.get()) == 1 ? count : 0;
}

PakIFStreamBuf::pos_type PakIFStreamBuf::seekoff(off_type offset, std::ios_base::seekdir direction,
                                                 std::ios_base::openmode)
{
    const pos_type failed(off_type(-1));
    if (!file_)
        return failed;
    const int origin = direction == std::ios_base::beg   ? SEEK_SET
                       : direction == std::ios_base::cur ? SEEK_CUR
                                                         : SEEK_END;
    // The answer is where the file is afterwards, also when it refused to move (callers compare
    // it with where they asked to go); an offset beyond 32 bits moves nothing.
    if (offset >= std::numeric_limits<int32_t>::min() && offset <= std::numeric_limits<int32_t>::max())
        Zest::PakFSeek(file_.get(), static_cast<int32_t>(offset), origin);
    // Asked of the file itself, so offset 0 from the current position serves as a plain position
    // query.
    const int position = Zest::PakFTell(file_.get());
    return position < 0 ? failed : pos_type(off_type(position));
}

PakIFStreamBuf::pos_type PakIFStreamBuf::seekpos(pos_type position, std::ios_base::openmode mode)
{
    return seekoff(off_type(position), std::ios_base::beg, mode);
}

} // namespace tavok::lumo
