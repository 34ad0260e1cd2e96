#pragma once

#include <cstdint>
#include <functional>
#include <thread>

namespace platform
{

// A worker thread that is joined when the object goes.
class Thread
{
public:
    Thread() = default;
    explicit Thread(std::function<void()> work) : thread_(std::move(work)) {}
    ~Thread() { join(); }
    Thread(Thread&&) = default;
    Thread& operator=(Thread&& other)
    {
        join();
        thread_ = std::move(other.thread_);
        return *this;
    }

    bool running() const { return thread_.joinable(); }
    void join()
    {
        if (thread_.joinable())
            thread_.join();
    }

private:
    std::thread thread_;
};

// Sleeps the calling thread.
void sleep_ms(uint32_t ms);
// A number that names the calling thread for the life of the process.
uint32_t current_thread_id();

} // namespace platform
