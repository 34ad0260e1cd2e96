#pragma once

#include "tavok/fs/FileBuf.h"
#include "zest/pak/PakFile.h"

#include <streambuf>
#include <string>

namespace tavok::lumo
{

// An unbuffered stream buffer over a data file, read through the process's pak file system
// when one is published (so entries of archives open by their archive path) and from the disk
// otherwise. Reads are whole blocks: a block the file ends inside counts as not read at all.
// Named after the open file, so that stream failures name it.
class PakIFStreamBuf : public io::StreamBufEx
{
public:
    PakIFStreamBuf() = default;
    ~PakIFStreamBuf() override;
    PakIFStreamBuf(const PakIFStreamBuf&) = delete;
    PakIFStreamBuf& operator=(const PakIFStreamBuf&) = delete;

    // Opens the file for binary reading, closing one already open; false when it can't.
    bool open(const std::string& path);
    bool is_open() const { return file_ != nullptr; }
    void close();

protected:
    std::streamsize xsgetn(char* buffer, std::streamsize count) override;
    pos_type seekoff(off_type offset, std::ios_base::seekdir direction, std::ios_base::openmode) override;
    // The object stream rewinds to absolute positions, so these are served too.
    pos_type seekpos(pos_type position, std::ios_base::openmode mode) override;

private:
    Zest::PakFilePtr file_;
};

} // namespace tavok::lumo
