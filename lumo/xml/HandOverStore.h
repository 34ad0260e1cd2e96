#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace tavok::lumo::xml
{

// What a check read ahead of its reader, by file name, for the reader's next load to take instead
// of reading the file again. Loads may run on the loading thread too, so every access is locked.
template <typename T> class HandOverStore
{
public:
    void put(const std::string& file_name, T value)
    {
        const std::lock_guard<std::mutex> held(lock_);
        items_.insert_or_assign(file_name, std::move(value));
    }

    // The value handed over for the name, taken out of the store; none when nothing waits for it.
    std::optional<T> take(const std::string& file_name)
    {
        const std::lock_guard<std::mutex> held(lock_);
        const auto found = items_.find(file_name);
        if (found == items_.end())
            return std::nullopt;
        std::optional<T> value(std::move(found->second));
        items_.erase(found);
        return value;
    }

    void clear()
    {
        const std::lock_guard<std::mutex> held(lock_);
        items_.clear();
    }

private:
    std::mutex lock_;
    std::map<std::string, T> items_;
};

} // namespace tavok::lumo::xml
