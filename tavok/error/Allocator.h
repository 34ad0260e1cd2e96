#pragma once

#include <cstddef>

namespace tavok
{

// The engine's replaceable allocator. Allocators form a chain: constructing one makes it
// current, destroying it makes its predecessor current again (last in, first out).
class Allocator
{
public:
    Allocator();
    virtual ~Allocator();
    Allocator(const Allocator&) = delete;
    Allocator& operator=(const Allocator&) = delete;

    virtual void* malloc_block(std::size_t size) = 0;
    virtual void free_block(void* block) = 0;

    // A block from the current allocator; a failure is reported and thrown as an Exception.
    static void* allocate(std::size_t size);
    static void deallocate(void* block);
    static Allocator& current();

protected:
    struct Bottom
    {
    };
    explicit Allocator(Bottom) {}

private:
    Allocator* next_ = nullptr;
};

} // namespace tavok
