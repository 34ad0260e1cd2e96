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

    // False when another process holds the lock (the name "already exists") or it could not be
    // taken at all.
    bool acquired() const { return fd_ >= 0; }
    // True when another process holds the lock: not merely failing to take it.
    bool held_elsewhere() const { return held_elsewhere_; }
    // Why the lock could not be taken; empty when it was taken or is held elsewhere.
    const std::string& error() const { return error_; }
    // Asks the holder to come to the front.
    bool notify_owner() const;
    // True once per notification received by the holder.
    bool take_notification() const;

    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::string notify_path_;
    int fd_ = -1;
    bool held_elsewhere_ = false;
    std::string error_;
};

} // namespace platform
