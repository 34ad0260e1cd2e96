/*
 * Works out the program's base folders and maps resource paths onto a data folder. The folders are
 * computed by the first call that needs them, through set_postfix, user_file or one of the mapping
 * calls, and stay fixed afterwards. The postfix therefore has to be set before anything else asks
 * for a path. The data root is separate state, read afresh by each mapping, and can be changed
 * later.
 */
#include "tavok/fs/PathManager.h"

#include "platform/files/FileSearch.h"
#include "tavok/fs/Folders.h"
#include "tavok/log/LogChannel.h"

#include <algorithm>
#include <cctype>
#include <ostream>

namespace tavok::lumo
{
namespace
{
LogChannel path_log("LumoWrapper.PathManager", log_info_bit);

std::string with_slashes(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

std::string lower(std::string text)
{
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF, which a plain char can give for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// A postfix names folders below the user's folder: it must not leave it.
bool stays_below(const std::string& postfix)
{
    // An empty postfix passes and a leading slash fails. Only "/" counts as a separator here, so
    // the caller converts backslashes first.
    if (postfix.empty() || postfix[0] == '/')
        return postfix.empty();
    std::size_t start = 0;
    while (start <= postfix.size())
    {
        std::size_t end = postfix.find('/', start);
        if (end == std::string::npos)
            end = postfix.size();
        // Compares whole parts: "a/../b" fails at its second part, while "a..b" is an ordinary
        // name and passes.
        if (postfix.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}
} // namespace

PathManager& PathManager::instance()
{
    static PathManager paths;
    return paths;
}

void PathManager::set_postfix(const std::string& postfix)
{
    // Stored even when the paths are already computed; then only postfix() shows the change and
    // the product folder stays as it was.
    postfix_ = postfix;
    update_paths();
}

void PathManager::update_paths()
{
    if (computed_)
        return;
    computed_ = true;
    const std::string executable = with_slashes(get_module_file_name());
    // The name points into the executable string, so the difference is the length of everything
    // before it: "C:/app/run.exe" gives 7 and leaves "C:/app/".
    process_path_ = executable.substr(0, split_path(executable).name.data() - executable.data());

    const std::string app_data = with_slashes(get_app_data_folder());
    // An unknown folder stays empty; adding the slash regardless would turn it into "/", the root.
    user_path_ = app_data.empty() ? std::string() : app_data + "/";

    const std::string postfix = with_slashes(postfix_);
    if (!postfix.empty() && !user_path_.empty())
    {
        if (stays_below(postfix))
        {
            product_path_ = user_path_ + postfix;
            if (product_path_.back() != '/')
                product_path_ += '/';
            create_directories(product_path_);
        }
        else
            default_warning_log.line_named("LumoWrapper.PathManager")
                << "'" << postfix << "': a product folder must lie below the user's folder" << std::endl;
    }
    path_log.line() << "Postfix: " << postfix_ << std::endl;
    path_log.line() << "Process path: " << process_path_ << std::endl;
    path_log.line() << "System's user path: " << user_path_ << std::endl;
    path_log.line() << "System's product path: " << product_path_ << std::endl;
}

std::string PathManager::user_file(const std::string& name)
{
    update_paths();
    return (product_path_.empty() ? process_path_ : product_path_) + name;
}

std::string PathManager::resolve_data_path(const std::string& resource_path, const std::string& language)
{
    const std::string mapped = map_data_path(resource_path, language);
    // A path outside the data folder is handed back as it is.
    if (lower(with_slashes(resource_path)).find("data") == std::string::npos)
        return mapped;
    const std::string on_disk = platform::FolderLookup::ThisThread().find(mapped);
    // An empty result means nothing was found on disk, so the mapped spelling is kept, as for a
    // file yet to be created.
    return on_disk.empty() ? mapped : on_disk;
}

std::string PathManager::map_data_path(const std::string& resource_path, const std::string& language)
{
    update_paths();
    const std::string path = lower(with_slashes(resource_path));
    const std::string process = lower(process_path_);
    // With the executable in "c:/mydata/", the path "c:/mydata/data/a.png" first matches at 5,
    // inside the folder name. The search then resumes at 9 and finds the real data folder at 10,
    // leaving "/a.png" as the rest.
    std::size_t at = path.find("data");
    if (at == std::string::npos)
        return with_slashes(resource_path);
    // An absolute path under the executable's folder is matched at its own data folder, not at
    // a "data" inside the executable's folder name.
    if (const std::size_t in_process = process.rfind("data"); at != 0 && in_process != std::string::npos)
        if (const std::size_t later = path.find("data", in_process + 4); later != std::string::npos)
            at = later;
    // The rest is in lower case and keeps its leading slash, whereas a data root keeps the case it
    // was given.
    const std::string rest = path.substr(at + 4);
    return data_root_.empty() ? "data/" + lower(language) + rest : data_root_ + rest;
}

void PathManager::set_data_root(const std::string& folder)
{
    // The final slash goes because the mapped rest brings its own. An empty folder brings back the
    // language's data folder.
    data_root_ = with_slashes(folder);
    if (!data_root_.empty() && data_root_.back() == '/')
        data_root_.pop_back();
}

std::string resolve_data_path(const std::string& resource_path, const std::string& language)
{
    return PathManager::instance().resolve_data_path(resource_path, language);
}

std::string map_data_path(const std::string& resource_path, const std::string& language)
{
    return PathManager::instance().map_data_path(resource_path, language);
}

void set_data_root(const std::string& folder)
{
    PathManager::instance().set_data_root(folder);
}

const std::string& data_root()
{
    return PathManager::instance().data_root();
}

} // namespace tavok::lumo
