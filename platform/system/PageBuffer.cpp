/*
 * Takes whole pages straight from mmap and returns them with munmap. The constructor picks the
 * page unit, maps and, for huge pages, trims; moving and swapping only hand over the three fields,
 * and release unmaps for both the destructor and move assignment. size_ keeps the size asked for,
 * while mapped_ keeps the rounded length that munmap needs.
 */
#include "platform/system/PageBuffer.h"

#include "platform/system/HugePages.h"

#include <new>
#include <sys/mman.h>
#include <unistd.h>
#include <utility>

namespace platform
{
namespace
{

// 5000 with unit 4096 gives 8192, and an exact multiple such as 8192 stays as it is.
size_t round_up(size_t size, size_t unit)
{
    return (size + unit - 1) / unit * unit;
}

} // namespace

PageBuffer::PageBuffer(size_t size) : size_(size)
{
    // mmap rejects a length of zero, so an empty buffer keeps data_ null and release has nothing
    // to unmap.
    if (size == 0)
        return;
    const bool huge = size >= kHugeFrom;
    const size_t unit = huge ? kHugePage : static_cast<size_t>(sysconf(_SC_PAGESIZE));
    mapped_ = round_up(size, unit);
    // A huge page must start on its own boundary: map one more and trim both ends.
    const size_t asked = huge ? mapped_ + kHugePage : mapped_;
    void* area = mmap(nullptr, asked, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (area == MAP_FAILED)
        throw std::bad_alloc();
    auto* start = static_cast<uint8_t*>(area);
    if (huge)
    {
        const auto address = reinterpret_cast<uintptr_t>(start);
        // With 2 MiB huge pages, a 4 MiB buffer asks for 6 MiB. If that area starts at 5 MiB,
        // aligned is 6 MiB, and 1 MiB goes back at each end.
        auto* aligned = start + (round_up(address, kHugePage) - address);
        if (aligned != start)
            munmap(start, static_cast<size_t>(aligned - start));
        const size_t tail = static_cast<size_t>(start + asked - (aligned + mapped_));
        if (tail != 0)
            munmap(aligned + mapped_, tail);
        start = aligned;
        // Only advice: without huge pages the buffer works the same, page by page.
        madvise(start, mapped_, MADV_HUGEPAGE);
    }
    data_ = start;
}

PageBuffer::~PageBuffer()
{
    release();
}

PageBuffer::PageBuffer(PageBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)),
      mapped_(std::exchange(other.mapped_, 0))
{
}

PageBuffer& PageBuffer::operator=(PageBuffer&& other) noexcept
{
    // Without this test, self-assignment would unmap the very memory it is about to take over.
    if (this != &other)
    {
        release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        mapped_ = std::exchange(other.mapped_, 0);
    }
    return *this;
}

void PageBuffer::swap(PageBuffer& other) noexcept
{
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(mapped_, other.mapped_);
}

void PageBuffer::release() noexcept
{
    if (data_)
        munmap(data_, mapped_);
    data_ = nullptr;
    size_ = 0;
    mapped_ = 0;
}

} // namespace platform
