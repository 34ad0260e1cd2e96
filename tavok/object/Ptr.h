#pragma once

#include "tavok/object/PtrRefs.h"

#include <type_traits>
#include <utility>

namespace tavok
{

// The engine's reference-counted pointer: an object and the block that counts its owners.
template <typename T> class Ptr
{
public:
    Ptr() = default;
    explicit Ptr(T* object) { reset(object); }
    Ptr(T* object, PtrRefs* refs) { reset(object, refs); }
    Ptr(const Ptr& other) { share(other); }
    Ptr(Ptr&& other) noexcept
        : object_(std::exchange(other.object_, nullptr)), refs_(std::exchange(other.refs_, nullptr))
    {
    }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ptr(const Ptr<U>& other) // NOLINT: implicit like any pointer conversion
    {
        share(other);
    }
    ~Ptr() { release(); }

    Ptr& operator=(Ptr other) noexcept
    {
        swap(other);
        return *this;
    }

    // Holds what other holds (an object of a related type), adding a reference.
    template <typename U> void share(const Ptr<U>& other)
    {
        if (other.refs())
            other.refs()->add_ref();
        release();
        object_ = other.get();
        refs_ = other.refs();
    }

    // Holds object with a new block; nothing happens when it already holds it.
    void reset(T* object = nullptr) { reset(object, nullptr); }
    // Holds object with the given block (adding a reference), or a new one when refs is null.
    void reset(T* object, PtrRefs* refs)
    {
        if (object && object == object_)
            return;
        release();
        if (!object)
            return;
        if (refs)
            refs->add_ref();
        else
            refs = new PtrRefsImpl<T*, CheckedDeleter<T>>(1, 1, object);
        object_ = object;
        refs_ = refs;
    }

    void swap(Ptr& other) noexcept
    {
        std::swap(object_, other.object_);
        std::swap(refs_, other.refs_);
    }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    PtrRefs* refs() const { return refs_; }
    int32_t use_count() const { return refs_ ? refs_->use : 0; }

private:
    void release()
    {
        PtrRefs* refs = std::exchange(refs_, nullptr);
        object_ = nullptr;
        if (refs)
            refs->release();
    }

    T* object_ = nullptr;
    PtrRefs* refs_ = nullptr;
};

template <typename T, typename U> bool operator==(const Ptr<T>& a, const Ptr<U>& b)
{
    return a.get() == b.get();
}

// The same block seen as a pointer to a derived type; empty when the object is of another type.
template <typename T, typename U> Ptr<T> dynamic_ptr_cast(const Ptr<U>& p)
{
    Ptr<T> result;
    if (T* object = dynamic_cast<T*>(p.get()))
        result.reset(object, p.refs());
    return result;
}

} // namespace tavok
