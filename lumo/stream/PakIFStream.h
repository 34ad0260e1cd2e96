#pragma once

#include "lumo/stream/PakIFStreamBuf.h"
#include "tavok/io/IStream.h"

#include <string>

namespace tavok::lumo
{

// An input object stream over a data file that may lie inside a pak archive. Opening reads
// and checks the stream header; a file that cannot be opened leaves the stream closed.
class PakIFStream : public io::IStream
{
public:
    PakIFStream();
    explicit PakIFStream(const std::string& path);
    ~PakIFStream() override;

    void open(const std::string& path);
    bool is_open() const { return buffer_.is_open(); }
    void close();

private:
    PakIFStreamBuf buffer_;
};

} // namespace tavok::lumo
