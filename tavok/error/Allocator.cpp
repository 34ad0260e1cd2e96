/*
 * Routes engine allocations to whichever allocator heads the chain. The head is looked up on every
 * call, so a block goes back to the allocator current at that moment, which need not be the one
 * that supplied it.
 */
#include "tavok/error/Allocator.h"

#include "tavok/error/Exception.h"
#include "tavok/error/ReportThrow.h"

#include <new>

namespace tavok
{
namespace
{
// The bottom of the chain: the global operator new and delete.
class DefaultAllocator final : public Allocator
{
public:
    // The Bottom tag leaves next_ null and avoids head(), whose static is still being initialised
    // here.
    DefaultAllocator() : Allocator(Bottom{}) {}
    void* malloc_block(std::size_t size) override { return ::operator new(size, std::nothrow); }
    void free_block(void* block) override { ::operator delete(block); }
};

Allocator*& head()
{
    static DefaultAllocator bottom;
    static Allocator* current = &bottom;
    return current;
}
} // namespace

Allocator::Allocator() : next_(head())
{
    head() = this;
}

Allocator::~Allocator()
{
    if (next_)
        head() = next_;
}

Allocator& Allocator::current()
{
    return *head();
}

void* Allocator::allocate(std::size_t size)
{
    void* block = current().malloc_block(size);
    if (!block)
        throw_reported({"../src/tavok/Allocator", 25, "tavok::Allocator::allocate"},
                       Exception("Allocator: Memory allocation failed."));
    return block;
}

void Allocator::deallocate(void* block)
{
    current().free_block(block);
}

} // namespace tavok
