/*
 * Decodes a list of pictures on one worker thread and stores them under upper-cased paths until
 * they are asked for. The constructor starts the worker at once. Take joins it before looking, so
 * a caller waits for the whole list and not just for its own picture.
 */
#include "zest/app/PicturePrefetch.h"

#include "zest/util/StringUtil.h"

namespace Zest
{

PicturePrefetch::PicturePrefetch(Lister list, Decoder decode)
{
    // The callbacks are moved into the thread's closure, because the constructor's parameters are
    // gone while the worker still runs.
    worker_ = std::thread([this, list = std::move(list), decode = std::move(decode)] { Run(list, decode); });
}

PicturePrefetch::~PicturePrefetch()
{
    stop_ = true;
    Finish();
}

void PicturePrefetch::Finish()
{
    // Loads on other threads may ask at the same time.
    const std::lock_guard guard(joinLock_);
    if (worker_.joinable())
        worker_.join();
}

void PicturePrefetch::Run(const Lister& list, const Decoder& decode)
{
    // Nothing leaves the worker but decoded pictures: the main thread's own load reports any fault.
    std::vector<std::string> paths;
    try
    {
        paths = list();
    }
    catch (...)
    {
        return;
    }
    for (const std::string& path : paths)
    {
        // Checked between pictures, so destruction waits for a decode in progress.
        if (stop_)
            return;
        std::unique_ptr<ImageLib::Image> picture;
        try
        {
            picture = decode(path);
        }
        catch (...)
        {
            continue;
        }
        if (!picture)
            continue;
        const std::lock_guard guard(lock_);
        // If two listed paths differ only in case, the first decoded picture stays.
        decoded_.try_emplace(StringToUpper(path), std::move(picture));
    }
}

std::unique_ptr<ImageLib::Image> PicturePrefetch::Take(const std::string& path)
{
    Finish();
    const std::lock_guard guard(lock_);
    const auto it = decoded_.find(StringToUpper(path));
    if (it == decoded_.end())
        return nullptr;
    std::unique_ptr<ImageLib::Image> picture = std::move(it->second);
    decoded_.erase(it);
    return picture;
}

} // namespace Zest
