#pragma once

#include <cstdint>

namespace tavok
{

// The two counts of a reference block. use: holders that own the object; weak: holders of the
// block itself, the owners included. Streams read and write the use count as a 4-byte buffer.
struct PtrRefsData
{
    int32_t use = 0;
    int32_t weak = 0;
};

// A reference block: disposes of its object when the last owner lets go, and of itself when the
// last holder does. Plain integer counts: a block belongs to one thread.
class PtrRefs : public PtrRefsData
{
public:
    PtrRefs(int32_t use, int32_t weak) : PtrRefsData{use, weak} {}
    PtrRefs(const PtrRefs&) = delete;
    PtrRefs& operator=(const PtrRefs&) = delete;
    virtual ~PtrRefs() = default;

    // Deletes the held object.
    virtual void dispose() = 0;
    // Deletes the block itself.
    virtual void destroy() { delete this; }

    void add_ref()
    {
        ++use;
        ++weak;
    }
    void release()
    {
        if (--use <= 0)
            dispose();
        weak_release();
    }
    void weak_release()
    {
        if (--weak <= 0)
            destroy();
    }

    // The counts of a block, and the block of counts that a stream handed back.
    PtrRefsData* counts() { return this; }
    static PtrRefs* from_counts(PtrRefsData* counts) { return static_cast<PtrRefs*>(counts); }
};

// Deletes a complete type.
template <typename T> struct CheckedDeleter
{
    void operator()(T* p) const
    {
        static_assert(sizeof(T) > 0, "CheckedDeleter needs a complete type");
        delete p;
    }
};

template <typename P, typename D> class PtrRefsImpl;

// The block of one object of type T, deleted with D.
template <typename T, typename D> class PtrRefsImpl<T*, D> final : public PtrRefs
{
public:
    PtrRefsImpl(int32_t use, int32_t weak, T* object, D deleter = D())
        : PtrRefs(use, weak), object_(object), deleter_(deleter)
    {
    }

    void dispose() override
    {
        T* object = object_;
        object_ = nullptr;
        if (object)
            deleter_(object);
    }

    T* get() const { return object_; }

private:
    T* object_;
    D deleter_;
};

} // namespace tavok
