#pragma once

#include <string>

namespace platform
{

// The single-instance check: a lock file held for the life of the object. A second instance
// finds the lock taken and can wake the first through a notification file beside it.
class InstanceLock
{
public:
    // Takes the lock named `name` in `folder` ($XDG_RUNTIME_DIR, else the settings root, when empty).
    // The name is reduced to letters, digits, '.', '-' and '_', lower case.
    explicit InstanceLock(const std::string& name, const std::string& folder = {});
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // False when another process holds the lock (the name "already exists").
    bool acquired() const { return fd_ >= 0; }
    // Asks the holder to come to the front.
    bool notify_owner() const;
    // True once per notification received by the holder.
    bool take_notification() const;

    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::string notify_path_;
    int fd_ = -1;
};

} // namespace platform
