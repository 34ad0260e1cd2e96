/*
 * Runs a job on a worker thread and turns what it throws into an error that other threads can
 * read. Stopping is cooperative: the request only sets a flag, and the join lasts until the job
 * returns.
 */
#include "sunvale/menus/LoadingWork.h"

#include <exception>

namespace tavok::sunvale
{

LoadingWork::LoadingWork(float start_progress) : progress_(start_progress) {}

LoadingWork::~LoadingWork()
{
    stop_and_wait();
}

void LoadingWork::stop_and_wait()
{
    request_stop();
    thread_.join();
}

void LoadingWork::start(Job job)
{
    thread_ = platform::Thread(
        [this, job = std::move(job)]
        {
            try
            {
                job(*this);
            }
            catch (const std::exception& error)
            {
                fail(error.what());
            }
            catch (...)
            {
                fail("");
            }
            // Stored last on both paths, so a reader that sees the end also sees a failure
            // recorded before it.
            ended_.store(true, std::memory_order_release);
        });
}

std::string LoadingWork::error_text() const
{
    const std::lock_guard<std::mutex> lock(error_mutex_);
    return error_text_;
}

void LoadingWork::fail(const std::string& text)
{
    {
        const std::lock_guard<std::mutex> lock(error_mutex_);
        error_text_ = text.empty() ? std::string("Loading failed") : text;
    }
    failed_.store(true, std::memory_order_release);
}

} // namespace tavok::sunvale
