#pragma once

#include "zest/imagefile/Image.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Zest
{

// Decodes picture files on a worker thread while the main thread waits on the window system, so
// that the start's first loads find them decoded. A picture that fails to decode is left out: its
// loader decodes it again and reports the fault itself. The worker is joined at Finish() or when
// the object goes, whatever happened.
class PicturePrefetch
{
public:
    // Lists the files to decode; runs on the worker.
    using Lister = std::function<std::vector<std::string>()>;
    using Decoder = std::function<std::unique_ptr<ImageLib::Image>(const std::string&)>;

    PicturePrefetch(Lister list, Decoder decode);
    ~PicturePrefetch();
    PicturePrefetch(const PicturePrefetch&) = delete;
    PicturePrefetch& operator=(const PicturePrefetch&) = delete;

    // Waits for the worker to end.
    void Finish();
    // The picture decoded for the file (names compared without case), handed over once; null
    // when it was not listed or did not decode. Waits for the worker first.
    std::unique_ptr<ImageLib::Image> Take(const std::string& path);

private:
    void Run(const Lister& list, const Decoder& decode);

    std::mutex lock_;
    std::mutex joinLock_;
    std::map<std::string, std::unique_ptr<ImageLib::Image>> decoded_;
    std::atomic<bool> stop_{false};
    std::thread worker_;
};

} // namespace Zest
