#pragma once

#include <cstddef>
#include <cstdint>

namespace platform
{

// Zeroed memory taken from the system in whole pages, so that it needs no clearing; a large
// buffer asks for huge pages, so that first touching it costs one fault per 2 MiB instead of one
// per 4 KiB page.
class PageBuffer
{
public:
    PageBuffer() = default;
    // Throws std::bad_alloc when the system refuses.
    explicit PageBuffer(size_t size);
    ~PageBuffer();
    PageBuffer(PageBuffer&& other) noexcept;
    PageBuffer& operator=(PageBuffer&& other) noexcept;
    PageBuffer(const PageBuffer&) = delete;
    PageBuffer& operator=(const PageBuffer&) = delete;

    uint8_t* data() { return data_; }
    const uint8_t* data() const { return data_; }
    size_t size() const { return size_; }
    void swap(PageBuffer& other) noexcept;

private:
    void release() noexcept;

    uint8_t* data_ = nullptr;
    size_t size_ = 0;
    size_t mapped_ = 0;
};

} // namespace platform
