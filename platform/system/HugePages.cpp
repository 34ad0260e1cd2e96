#include "platform/system/HugePages.h"

#include <cstdlib>
#include <cstring>
#include <sys/mman.h>

namespace platform
{

void* allocate_block(size_t size, bool zeroed)
{
    if (size < kHugeFrom)
        return zeroed ? std::calloc(size, 1) : std::malloc(size);
    // The advice must cover whole huge pages, or the last one is faulted page by page.
    const size_t whole = (size + kHugePage - 1) / kHugePage * kHugePage;
    void* block = std::aligned_alloc(kHugePage, whole);
    if (!block)
        return nullptr;
    // Only advice: without huge pages the block works the same, page by page.
    madvise(block, whole, MADV_HUGEPAGE);
    if (zeroed)
        std::memset(block, 0, size);
    return block;
}

} // namespace platform
