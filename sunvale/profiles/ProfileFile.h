#pragma once

#include <functional>
#include <string>

namespace tavok::io
{
class IStream;
class OStream;
} // namespace tavok::io

namespace tavok::sunvale
{

// How a profile file was read.
enum class ProfileFileResult
{
    read,
    missing,
    damaged,    // the file itself is at fault: set aside as "<name>.bad"
    not_loaded, // something else failed (a data file the reader needed, a name the data lack): the file stays
};

// Reads an object stream file with the reader, which must take every byte of it. Only a fault of
// the file itself (a stream failure, bytes after the record) sets it aside with ".bad"; any other
// failure leaves it in place. The fault, naming the file, goes to error when given; nothing is
// thrown.
ProfileFileResult read_profile_file(const std::string& path, const std::function<void(io::IStream&)>& reader,
                                    std::string* error = nullptr);
// Writes an object stream file through a temporary file renamed over the old one, folders
// created; false with the old file untouched when that fails, the fault (naming the file) going
// to error when given.
bool write_profile_file(const std::string& path, const std::function<void(io::OStream&)>& writer,
                        std::string* error = nullptr);

} // namespace tavok::sunvale
