#pragma once

#include "zest/d3d/ScreenVertex.h"

#include <memory>

namespace Zest
{

// A polygon's vertices with room for 100 inside the object, so ordinary polygons need no
// allocation; a full list doubles into a heap block.
class PolyVertices
{
public:
    static constexpr int kInlineCapacity = 100;

    PolyVertices() = default;
    PolyVertices(const PolyVertices&) = delete;
    PolyVertices& operator=(const PolyVertices&) = delete;

    void Add(const ScreenVertex& v);
    // Grows the capacity to exactly n when it is smaller; never shrinks.
    void Reserve(int n);
    void Assign(const PolyVertices& other);
    void Clear() { mCount = 0; }

    int Count() const { return mCount; }
    int Capacity() const { return mCapacity; }
    bool OnHeap() const { return mHeap != nullptr; }
    ScreenVertex* Data() { return mHeap ? mHeap.get() : mInline; }
    const ScreenVertex* Data() const { return mHeap ? mHeap.get() : mInline; }
    ScreenVertex& operator[](int i) { return Data()[i]; }
    const ScreenVertex& operator[](int i) const { return Data()[i]; }

private:
    ScreenVertex mInline[kInlineCapacity];
    std::unique_ptr<ScreenVertex[]> mHeap;
    int mCount = 0;
    int mCapacity = kInlineCapacity;
};

} // namespace Zest
