#include "sunvale/profiles/ProfileFile.h"

#include "platform/files/AtomicFileReplace.h"
#include "tavok/fs/Folders.h"
#include "tavok/fs/OpenMode.h"
#include "tavok/io/Failure.h"
#include "tavok/io/IFStream.h"
#include "tavok/io/OStream.h"
#include "tavok/log/LogChannel.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <sstream>
#include <string>

namespace tavok::sunvale
{
namespace
{

// What the player reads about a failed write: a full disk in those words, and the file meant
// rather than the temporary one beside it.
std::string write_fault(const platform::AtomicFileReplace& replace, std::string fault)
{
    const auto mentions = [&fault](int code) { return fault.find(std::strerror(code)) != std::string::npos; };
    if (replace.error() == ENOSPC || replace.error() == EDQUOT || mentions(ENOSPC) || mentions(EDQUOT))
        return "the disk is full";
    if (replace.error() != 0)
        return std::strerror(replace.error());
    const std::string& temp = replace.temp_path();
    for (std::size_t at; !temp.empty() && (at = fault.find(temp)) != std::string::npos;)
        fault.replace(at, temp.size(), replace.target());
    return fault;
}

bool has_bytes_left(io::IStream& in)
{
    std::streambuf* buffer = in.buffer();
    return buffer && buffer->sgetc() != std::char_traits<char>::eof();
}

} // namespace

ProfileFileResult read_profile_file(const std::string& path, const std::function<void(io::IStream&)>& reader,
                                    std::string* error)
{
    if (!file_exists(path))
        return ProfileFileResult::missing;
    std::string fault;
    bool file_at_fault = true;
    try
    {
        io::IFStream in(path, open_mode::in | open_mode::binary);
        reader(in);
        // A record that ends before its file does was not written whole by this game.
        if (has_bytes_left(in))
            throw io::Failure("the file holds bytes after its end");
        in.close();
        return ProfileFileResult::read;
    }
    catch (const io::Failure& failure)
    {
        fault = failure.what();
    }
    catch (const std::exception& failure)
    {
        fault = failure.what();
        file_at_fault = false;
    }
    if (!file_at_fault)
    {
        const std::string text =
            "\"" + path + "\" cannot be loaded: " + fault + ". The file is kept as it is.";
        default_error_log.line_named("profiles") << text;
        if (error)
            *error = text;
        return ProfileFileResult::not_loaded;
    }
    // The reader's words go to the log; the player is told what it means, naming the file once.
    std::string text =
        "\"" + path + "\" cannot be read: the file is damaged, or was not written by this game.";
    std::string aside;
    if (platform::set_aside_damaged_file(path, &aside))
        text += " It is kept beside it as \"" + aside.substr(aside.rfind('/') + 1) + "\".";
    default_error_log.line_named("profiles") << "\"" << path << "\": " << fault << "; " << text;
    if (error)
        *error = text;
    return ProfileFileResult::damaged;
}

bool write_profile_file(const std::string& path, const std::function<void(io::OStream&)>& writer,
                        std::string* error)
{
    const bool had_file = file_exists(path);
    platform::AtomicFileReplace replace(path);
    const auto fail = [&](const std::string& fault)
    {
        const std::string text = "\"" + path + "\" was not written: " + write_fault(replace, fault) + "." +
                                 (had_file ? " The file as it was before is kept." : "");
        default_error_log.line_named("profiles") << text;
        if (error)
            *error = text;
        return false;
    };
    if (replace.temp_path().empty())
        return fail("no file can be made in its folder");
    try
    {
        // Made in memory and written through the replacement, which keeps the system's error
        // number: a full disk is told as such, not as a stream's failure.
        std::stringbuf bytes(std::ios_base::in | std::ios_base::out | std::ios_base::binary);
        io::OStream out(&bytes);
        out.write_header();
        writer(out);
        const std::string data = bytes.str();
        if (!replace.write(data.data(), data.size()))
            return fail(std::strerror(replace.error()));
    }
    catch (const std::exception& failure)
    {
        return fail(failure.what());
    }
    if (!replace.commit())
        return fail("it cannot take the place of the old file");
    return true;
}

} // namespace tavok::sunvale
