#pragma once

#include <atomic>

namespace platform
{

// The place where a test installs a stand-in for a process-wide service. The installer keeps
// the stand-in alive while it is installed.
template <class Service> class ServiceSlot
{
public:
    // The installed service, or the real one.
    Service& get(Service& real) const
    {
        Service* installed = installed_.load(std::memory_order_acquire);
        return installed ? *installed : real;
    }
    // Null restores the real service.
    void install(Service* service) { installed_.store(service, std::memory_order_release); }

private:
    std::atomic<Service*> installed_{nullptr};
};

} // namespace platform
