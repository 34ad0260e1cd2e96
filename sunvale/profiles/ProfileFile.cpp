#include "sunvale/profiles/ProfileFile.h"

#include "platform/files/AtomicFileReplace.h"
#include "tavok/fs/Folders.h"
#include "tavok/fs/OpenMode.h"
#include "tavok/io/IFStream.h"
#include "tavok/io/OFStream.h"
#include "tavok/log/LogChannel.h"

#include <exception>

namespace tavok::sunvale
{

ProfileFileResult read_profile_file(const std::string& path, const std::function<void(io::IStream&)>& reader,
                                    std::string* error)
{
    if (!file_exists(path))
        return ProfileFileResult::missing;
    std::string fault;
    try
    {
        io::IFStream in(path, open_mode::in | open_mode::binary);
        reader(in);
        in.close();
        return ProfileFileResult::read;
    }
    catch (const std::exception& failure)
    {
        fault = failure.what();
    }
    std::string aside;
    std::string text = "\"" + path + "\" cannot be read: " + fault;
    if (platform::set_aside_damaged_file(path, &aside))
        text += "; kept as \"" + aside + "\"";
    default_error_log.line_named("profiles") << text;
    if (error)
        *error = text;
    return ProfileFileResult::damaged;
}

bool write_profile_file(const std::string& path, const std::function<void(io::OStream&)>& writer,
                        std::string* error)
{
    const auto fail = [&](const std::string& fault)
    {
        const std::string text = "\"" + path + "\" not written: " + fault;
        default_error_log.line_named("profiles") << text;
        if (error)
            *error = text;
        return false;
    };
    platform::AtomicFileReplace replace(path);
    if (replace.temp_path().empty())
        return fail("no temporary file");
    try
    {
        io::OFStream out(replace.temp_path(), open_mode::out | open_mode::trunc | open_mode::binary);
        writer(out);
        out.close();
    }
    catch (const std::exception& failure)
    {
        return fail(failure.what());
    }
    if (!replace.commit())
        return fail("cannot replace it");
    return true;
}

} // namespace tavok::sunvale
