#pragma once

#include <csignal>
#include <sys/resource.h>

// While one lives, every write that would make a file of this process longer fails, as on a full
// disk (with EFBIG, its signal ignored). The process's sizes are limited, not a disk's: no root
// and no mount is needed, and the writers meet the failure at their own write calls.
class FullDisk
{
public:
    FullDisk()
    {
        previous_signal_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &previous_limit_);
        rlimit none = previous_limit_;
        none.rlim_cur = 0;
        ::setrlimit(RLIMIT_FSIZE, &none);
    }
    ~FullDisk()
    {
        ::setrlimit(RLIMIT_FSIZE, &previous_limit_);
        std::signal(SIGXFSZ, previous_signal_);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit previous_limit_{};
    void (*previous_signal_)(int) = nullptr;
};
