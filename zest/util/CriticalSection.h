#pragma once

#include <mutex>

namespace Zest
{

// A lock that the owning thread may take again while it holds it, as the display, the image
// tables and the log expect. Held for a scope with CriticalSectionLock.
class CriticalSection
{
public:
    CriticalSection() = default;
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    void Enter() { mutex_.lock(); }
    void Leave() { mutex_.unlock(); }
    bool TryEnter() { return mutex_.try_lock(); }

private:
    std::recursive_mutex mutex_;
};

} // namespace Zest
