#pragma once

#include "zest/app/SharedImage.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>

namespace Zest
{

class CriticalSection;

// The application's shared images by path and variant, compared without case. Loading threads
// ask for images too: the table is guarded by a lock its owner names (the display's, once there
// is one); images are loaded outside it, and whoever asks for an entry while its first asker
// still loads it waits for that image (so Get must not be called with the owner's lock held).
class SharedImageTable
{
public:
    using LockSource = std::function<CriticalSection&()>;
    // Makes the image of a new entry; may give null (the entry then holds no image).
    using Loader = std::function<DDImage*(const std::string& path)>;

    explicit SharedImageTable(LockSource lock) : lock_(std::move(lock)) {}
    ~SharedImageTable();
    SharedImageTable(const SharedImageTable&) = delete;
    SharedImageTable& operator=(const SharedImageTable&) = delete;

    // A handle on the entry of (path, variant), made with the loader when it is new.
    SharedImageHandle Get(const std::string& path, const std::string& variant, bool* isNew,
                          const Loader& load);
    // Deletes the entries nobody holds, when a handle was released since the last purge.
    void Purge();
    // Deletes the entry of (path, variant) when nobody holds it, so that the next request loads
    // the file afresh.
    void Discard(const std::string& path, const std::string& variant);
    // Deletes every entry.
    void Clear();

    bool NeedsPurge() const { return needPurge_; }
    size_t Size() const { return entries_.size(); }

private:
    // Gives the entry its image and wakes those waiting for it.
    void FinishLoading(SharedImage* entry, DDImage* image);

    LockSource lock_;
    // Entries whose image is being made, guarded by loadLock_.
    std::mutex loadLock_;
    std::condition_variable loaded_;
    std::set<const SharedImage*> loading_;
    std::map<std::pair<std::string, std::string>, SharedImage> entries_;
    std::atomic<bool> needPurge_{false};
};

} // namespace Zest
