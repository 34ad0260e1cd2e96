#pragma once

#include "platform/system/Thread.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <string>

namespace tavok::sunvale
{

// What a loading screen shares with its worker thread: the loaded fraction, the error and the
// stop request, each atomic or under the lock, and the thread, joined before anything goes.
class LoadingWork
{
public:
    // Runs on the worker thread; an exception it lets out is the work's error.
    using Job = std::function<void(LoadingWork&)>;

    explicit LoadingWork(float start_progress);
    // Asks the job to stop and waits for it.
    ~LoadingWork();
    LoadingWork(const LoadingWork&) = delete;
    LoadingWork& operator=(const LoadingWork&) = delete;

    void start(Job job);
    void stop_and_wait();

    float progress() const { return progress_.load(std::memory_order_acquire); }
    void set_progress(float progress) { progress_.store(progress, std::memory_order_release); }
    bool stop_requested() const { return stop_.load(std::memory_order_acquire); }
    void request_stop() { stop_.store(true, std::memory_order_release); }

    // The job was started and has returned (or failed).
    bool has_ended() const { return ended_.load(std::memory_order_acquire); }
    bool failed() const { return failed_.load(std::memory_order_acquire); }
    // Never empty once failed.
    std::string error_text() const;
    // Records the error; an empty text gets a general one so that the failure is still told.
    void fail(const std::string& text);

private:
    std::atomic<float> progress_;
    std::atomic<bool> failed_{false};
    mutable std::mutex error_mutex_;
    std::string error_text_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> ended_{false};
    // Last: joined before the fields above go.
    platform::Thread thread_;
};

} // namespace tavok::sunvale
