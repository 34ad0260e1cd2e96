/*
 * Keeps the program's data folders in one shared record, with a mutex guarding its three strings.
 * The setters normalise separators and the getters return copies, so no reference escapes the
 * lock. The user folder is derived from the platform's folder and the sub-folder on request, then
 * cached until the sub-folder is set again.
 */
#include "zest/util/SystemUtil.h"

#include "platform/files/SpecialFolders.h"
#include "zest/util/PathUtil.h"

#include <mutex>

namespace Zest
{
namespace
{

struct Folders
{
    std::mutex mutex;
    std::string appData;
    std::string subFolder;
    std::string userAppData;
};

Folders& folders()
{
    // Built at first use, so it also works when called during static initialisation.
    static Folders instance;
    return instance;
}

} // namespace

bool IsWin9x()
{
    return false;
}

bool IsVistaOrLater()
{
    return true;
}

void SetAppDataFolder(const std::string& folder)
{
    std::string stored = ForwardSlashes(folder);
    if (!stored.empty() && stored.back() != '/')
        stored += '/';
    std::lock_guard lock(folders().mutex);
    folders().appData = stored;
}

std::string GetAppDataFolder()
{
    std::lock_guard lock(folders().mutex);
    return folders().appData;
}

void SetAppDataSubFolder(const std::string& text)
{
    std::lock_guard lock(folders().mutex);
    folders().subFolder = ForwardSlashes(text);
    // The user folder follows the sub-folder: it is worked out again at the next request.
    folders().userAppData.clear();
}

std::string GetAppDataSubFolder()
{
    std::lock_guard lock(folders().mutex);
    return folders().subFolder;
}

std::string GetUserAppDataFolder()
{
    std::lock_guard lock(folders().mutex);
    Folders& f = folders();
    if (f.userAppData.empty() && !f.subFolder.empty())
    {
        const std::string base = platform::special_folders().app_data_folder();
        // An empty platform answer is not cached, so the next call asks again. Dropping one final
        // slash and adding one only when the sub-folder lacks it avoids a doubled separator.
        if (!base.empty())
            f.userAppData = RemoveTrailingSlash(base) + (f.subFolder[0] == '/' ? "" : "/") + f.subFolder;
    }
    return f.userAppData;
}

} // namespace Zest
