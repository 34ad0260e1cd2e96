#pragma once

#include <set>

namespace platform
{

// The processes whose parent is the given one, read from /proc.
std::set<int> child_processes(int parent);

// What a child forked without a new program keeps of this process. Libraries fork helpers of
// their own (SDL shows a message box from a child): such a child must neither hold the
// single-copy lock nor outlive the game that asked for it.

// The descriptor is closed in every child forked from now on, at once; until
// keep_in_forked_children. The parent's descriptor is untouched.
void close_in_forked_children(int fd);
void keep_in_forked_children(int fd);

// While one lives, a child forked by this thread ends when this process ends.
class ForkedChildrenEndWithThisProcess
{
public:
    ForkedChildrenEndWithThisProcess();
    ~ForkedChildrenEndWithThisProcess();
    ForkedChildrenEndWithThisProcess(const ForkedChildrenEndWithThisProcess&) = delete;
    ForkedChildrenEndWithThisProcess& operator=(const ForkedChildrenEndWithThisProcess&) = delete;
};

} // namespace platform
