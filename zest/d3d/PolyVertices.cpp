/*
 * Stores vertices in a growing list that doubles when full and never shrinks.
 */
#include "zest/d3d/PolyVertices.h"

#include <algorithm>

namespace Zest
{

void PolyVertices::Add(const ScreenVertex& v)
{
    if (mCount == mCapacity)
        Reserve(mCapacity * 2);
    Data()[mCount++] = v;
}

void PolyVertices::Reserve(int n)
{
    if (n <= mCapacity)
        return;
    auto block = std::make_unique<ScreenVertex[]>(static_cast<size_t>(n));
    // Copied before mHeap takes the new block, because that assignment frees any earlier heap
    // block.
    std::copy_n(Data(), mCount, block.get());
    mHeap = std::move(block);
    mCapacity = n;
}

void PolyVertices::Assign(const PolyVertices& other)
{
    Reserve(other.mCount);
    std::copy_n(other.Data(), other.mCount, Data());
    mCount = other.mCount;
}

} // namespace Zest
