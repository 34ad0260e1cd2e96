/*
 * Keeps one image per path and variant, loaded once even when several threads ask for it together.
 * The first asker inserts the entry under the owner's lock, loads with no lock held and publishes
 * the image through FinishLoading; later askers take a handle and wait until the entry leaves
 * loading_. Purge and Discard delete entries whose handle count is zero, while Clear and the
 * destructor delete whatever the count is.
 */
#include "zest/app/SharedImageTable.h"

#include "zest/display/DDImage.h"
#include "zest/util/CriticalSectionLock.h"
#include "zest/util/StringUtil.h"

namespace Zest
{

namespace
{

void DeleteImage(SharedImage& shared)
{
    delete shared.mImage;
    shared.mImage = nullptr;
}

} // namespace

SharedImageTable::~SharedImageTable()
{
    for (auto& [key, shared] : entries_)
    {
        DeleteImage(shared);
        shared.mPurgeFlag = nullptr;
    }
}

SharedImageHandle SharedImageTable::Get(const std::string& path, const std::string& variant, bool* isNew,
                                        const Loader& load)
{
    SharedImageHandle handle;
    bool inserted = false;
    SharedImage* entry = nullptr;
    {
        CriticalSectionLock lock(lock_());
        const auto [it, added] = entries_.try_emplace({StringToUpper(path), StringToUpper(variant)});
        inserted = added;
        entry = &it->second;
        entry->mPurgeFlag = &needPurge_;
        // Taking the handle under the lock puts the count above zero, so neither Purge nor Discard
        // can remove the entry while it loads. The raw entry pointer stays valid meanwhile because
        // the nodes of a std::map do not move.
        handle = entry;
        if (inserted)
        {
            // The entry joins loading_ before the owner's lock is released. Otherwise a second
            // asker could find it with neither an image nor a mark and return without waiting.
            const std::lock_guard guard(loadLock_);
            loading_.insert(entry);
        }
    }
    if (isNew)
        *isNew = inserted;
    if (!inserted)
    {
        // Another thread may still be loading it: an entry without its image yet is no answer.
        std::unique_lock guard(loadLock_);
        loaded_.wait(guard, [&] { return loading_.count(entry) == 0; });
        return handle;
    }
    DDImage* image = nullptr;
    try
    {
        // The loader gets the path as the caller spelled it; the upper-case form serves only as
        // the key, since file names may depend on case.
        image = load(path);
    }
    catch (...)
    {
        // Waiting threads have to be released on failure too, and they get a handle whose image is
        // null. The entry stays, so later requests do not load again until it is purged or
        // discarded.
        FinishLoading(entry, nullptr);
        throw;
    }
    FinishLoading(entry, image);
    return handle;
}

void SharedImageTable::FinishLoading(SharedImage* entry, DDImage* image)
{
    {
        const std::lock_guard guard(loadLock_);
        entry->mImage = image;
        loading_.erase(entry);
    }
    loaded_.notify_all();
}

void SharedImageTable::Purge()
{
    CriticalSectionLock lock(lock_());
    if (!needPurge_)
        return;
    for (auto it = entries_.begin(); it != entries_.end();)
    {
        if (it->second.mRefCount == 0)
        {
            DeleteImage(it->second);
            it = entries_.erase(it);
        }
        else
            ++it;
    }
    needPurge_ = false;
}

void SharedImageTable::Discard(const std::string& path, const std::string& variant)
{
    CriticalSectionLock lock(lock_());
    const auto it = entries_.find({StringToUpper(path), StringToUpper(variant)});
    if (it == entries_.end() || it->second.mRefCount != 0)
        return;
    DeleteImage(it->second);
    entries_.erase(it);
}

void SharedImageTable::Clear()
{
    CriticalSectionLock lock(lock_());
    for (auto& [key, shared] : entries_)
    {
        DeleteImage(shared);
        shared.mPurgeFlag = nullptr;
    }
    entries_.clear();
}

} // namespace Zest
