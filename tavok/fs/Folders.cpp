/*
 * Path helpers and folder operations over the platform layer, whose zero results become true here.
 * Most entry points turn backslashes into "/" first, so the code below them looks for one
 * separator only. open_in_folders ties the pieces together: it splits the name once, then offers
 * it to one candidate folder after another, and open_in_folder sets an older file aside before
 * opening. Writers move on to the next folder after a failure, while readers stop at the first.
 */
#include "tavok/fs/Folders.h"

#include "platform/files/FileSystem.h"
#include "platform/files/SpecialFolders.h"
#include "platform/system/Process.h"
#include "tavok/fs/File.h"
#include "tavok/log/LogChannel.h"

#include <algorithm>
#include <ostream>

namespace tavok
{
namespace
{
bool is_separator(char c)
{
    return c == '/' || c == '\\';
}

// Backslashes from data or literals become "/" inside the program.
std::string with_slashes(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

std::string joined(const std::string& folder, std::string_view name)
{
    std::string path = folder;
    // An empty folder gets no separator, so the result stays relative: "" and "a.log" give
    // "a.log", not "/a.log".
    if (!path.empty() && !is_separator(path.back()))
        path += '/';
    path += name;
    return path;
}

// The folder of the executable with its final separator; empty when unknown.
std::string executable_folder()
{
    const std::string executable = get_module_file_name();
    const std::size_t cut = executable.find_last_of("/\\");
    return cut == std::string::npos ? std::string() : executable.substr(0, cut + 1);
}

// Keeps an existing file as stem.prev.ext, then opens; for writing, falls back to unique names.
bool open_in_folder(File& file, const std::string& folder, const PathParts& parts, unsigned mode)
{
    const std::string stem(parts.name);
    const std::string extension(parts.extension);
    const std::string path = joined(folder, stem + extension);
    // Either bit is enough, so a file opened for output is set aside even when the mode does not
    // truncate.
    if ((mode & (open_mode::out | open_mode::trunc)) && platform::path_exists(path))
    {
        const std::string previous = joined(folder, stem + ".prev" + extension);
        // The older copy has to go first, because a move fails when its destination exists. Only
        // one previous generation is kept.
        platform::remove_file(previous);
        platform::move_file(path, previous);
    }
    if (file.open(path, mode))
        return true;
    // A mode that includes reading wants this very file, so a substitute name would be no help.
    if (mode & open_mode::in)
        return false;
    // Up to 101 names are tried: for "run.log", from "run_000000.log" to "run_00002s.log".
    for (unsigned counter = 0; counter <= 100; ++counter)
    {
        if (counter > 0)
            default_info_log.line_named("tavok.fs") << "can't create unique file, trying again" << std::endl;
        if (file.open(joined(folder, stem + "_" + unique_counter_text(counter) + extension), mode))
            return true;
    }
    return false;
}
} // namespace

// The parts are views into the caller's text, which must outlive them. "a.b/c.tar.gz" gives "a.b",
// "c.tar" and ".gz": the dot is sought only after the last separator. "/x" and "x" both give an
// empty folder.
PathParts split_path(std::string_view path)
{
    PathParts parts;
    std::string_view name = path;
    if (const std::size_t cut = path.find_last_of("/\\"); cut != std::string_view::npos)
    {
        parts.folder = path.substr(0, cut);
        name = path.substr(cut + 1);
    }
    if (const std::size_t dot = name.find_last_of('.'); dot != std::string_view::npos)
    {
        parts.extension = name.substr(dot);
        name = name.substr(0, dot);
    }
    parts.name = name;
    return parts;
}

std::string get_module_file_name()
{
    return platform::process().executable_path();
}

std::string get_app_data_folder()
{
    return platform::special_folders().app_data_folder();
}

std::string get_temp_path()
{
    return platform::special_folders().temp_folder();
}

bool file_exists(const std::string& path)
{
    return platform::path_exists(with_slashes(path));
}

bool delete_file(const std::string& path)
{
    return platform::remove_file(with_slashes(path)) == 0;
}

bool move_file(const std::string& from, const std::string& to)
{
    create_directories(to);
    return platform::move_file(with_slashes(from), with_slashes(to)) == 0;
}

bool copy_file(const std::string& from, const std::string& to, bool overwrite)
{
    create_directories(to);
    return platform::copy_file(with_slashes(from), with_slashes(to), overwrite) == 0;
}

bool create_directories(const std::string& path)
{
    const std::string slashed = with_slashes(path);
    const std::size_t cut = slashed.find_last_of('/');
    if (cut == std::string::npos)
        return true;
    // The final separator is kept so that each search for the next "/" in the loop below succeeds;
    // without it the last component would have no end. "a/b/c.txt" gives "a/b/", and the loop
    // makes "a", then "a/b".
    const std::string folders = slashed.substr(0, cut + 1);

    std::string result;
    std::size_t start = 0;
    if (folders.size() >= 3 && folders[0] == '/' && folders[1] == '/')
    {
        // A network name: its first component is not a folder to create.
        const std::size_t end = folders.find('/', 2);
        // For "//host/share/x.txt" result starts as "//host" and the loop begins at "share".
        result = folders.substr(0, end);
        if (end == std::string::npos || end + 1 >= folders.size())
            return true;
        start = end + 1;
    }
    else if (folders[0] == '/')
    {
        result = "/";
        start = 1;
    }
    while (start < folders.size())
    {
        const std::size_t end = folders.find('/', start);
        const std::string component = folders.substr(start, end - start);
        start = end + 1;
        // Doubled separators yield empty components, which add nothing to the path.
        if (component.empty())
            continue;
        if (!result.empty() && result.back() != '/')
            result += '/';
        result += component;
        // These stay in the path so that later components resolve through them, but they are never
        // created.
        if (component == "." || component == "..")
            continue;
        if (!platform::path_exists(result) && platform::make_directory(result) != 0)
            return false;
    }
    return true;
}

bool remove_directory_tree(const std::string& folder)
{
    std::string path = with_slashes(folder);
    if (path.empty())
        return false;
    // A lone "/" is kept, since stripping it would leave an empty path.
    if (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return platform::remove_tree(path) == 0;
}

std::string unique_counter_text(unsigned counter)
{
    static constexpr char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string text(6, '0');
    // Digits fill in from the right and stop when the counter runs out, leaving the zeros: 100 is
    // 2 * 36 + 28, so "s" and then "2". From 36^6 on, higher digits are dropped and texts repeat.
    for (std::size_t i = text.size(); i-- > 0 && counter > 0; counter /= 36)
        text[i] = digits[counter % 36];
    return text;
}

bool open_in_folders(File& file, const std::string& name, unsigned mode)
{
    if (file.is_open())
        return false;
    // parts points into this string, so it must live until the last attempt.
    const std::string slashed = with_slashes(name);
    const PathParts parts = split_path(slashed);
    const bool reading = mode & open_mode::in;

    // A file directly under the root has an empty folder part, just like a bare name; the leading
    // "/" tells them apart.
    const bool has_folder = !parts.folder.empty() || (!slashed.empty() && slashed[0] == '/');
    if (has_folder)
    {
        if (open_in_folder(file, parts.folder.empty() ? "/" : std::string(parts.folder), parts, mode))
            return true;
        if (reading)
            return false;
    }
    // When the executable's folder is unknown it is empty, and this attempt lands in the current
    // folder.
    if (open_in_folder(file, executable_folder(), parts, mode))
        return true;
    if (reading)
        return false;

    // Only a folder made by this call: an existing one may belong to someone else.
    const std::string app_data = get_app_data_folder();
    if (!app_data.empty())
    {
        const std::string own = joined(app_data, parts.name);
        // Creation succeeds only for a new folder, so a later call with the same stem passes over
        // it and goes on to the temporary folder.
        if (platform::make_directory(own) == 0 && open_in_folder(file, own, parts, mode))
            return true;
    }
    if (open_in_folder(file, get_temp_path(), parts, mode))
        return true;
    return open_in_folder(file, ".", parts, mode);
}

} // namespace tavok
