#pragma once

#include "tavok/io/BoostRegistry.h"
#include "tavok/io/IStream.h"
#include "tavok/io/OStream.h"
#include "tavok/io/Object.h"
#include "tavok/object/Ptr.h"
#include "tavok/object/PtrRefsCountSaver.h"
#include "tavok/object/RefsIoFactory.h"
#include "tavok/object/TypeNames.h"

#include <concepts>
#include <memory>

namespace tavok::io
{

// The buffer type of the shared reference counts.
inline const std::string reference_count_type = "long";

// Object pointers: the object record of the pointee, under its dynamic type's name.
template <std::derived_from<Object> T>
OStream& write_pointer(OStream& out, const T* object, bool untracked = false)
{
    out.write_object(object, type_name_of(object), untracked);
    return out;
}
template <std::derived_from<Object> T> OStream& operator<<(OStream& out, const T* object)
{
    return write_pointer(out, object);
}
template <std::derived_from<Object> T> OStream& operator<<(OStream& out, T* object)
{
    return write_pointer<T>(out, object);
}

// Reads an object pointer; a new object belongs to the caller. An object of another type fails
// the stream and gives null.
template <std::derived_from<Object> T> IStream& operator>>(IStream& in, T*& pointer)
{
    Object* object = in.read_object_kept(nullptr);
    pointer = dynamic_cast<T*>(object);
    if (object && !pointer)
        in.fail_format("Object of an unexpected type.");
    else
        in.adopt(object);
    return in;
}

// Engine pointers: the object record, then the count record (the block's use count, always
// written as 0: the reader rebuilds the counts from the pointers it reads).
template <std::derived_from<Object> T> OStream& operator<<(OStream& out, const Ptr<T>& pointer)
{
    out.write_object(pointer.get(), type_name_of(pointer.get()));
    PtrRefs* refs = pointer.refs();
    if (!refs)
    {
        out.write_buffer_object(nullptr, sizeof(PtrRefsData::use), reference_count_type);
        return out;
    }
    const PtrRefsCountSaver zero(*refs->counts());
    out.write_buffer_object(refs->counts(), sizeof(PtrRefsData::use), reference_count_type);
    return out;
}

namespace detail
{
// Reads one engine pointer. The stream keeps a new object until a block owns it, holds every
// block it makes until reset, and refuses records that would give one object two owners.
template <typename T> Ptr<T> read_ptr(IStream& in, bool for_shared)
{
    // One block type for every pointer type: an object reached through pointers of two types (a
    // base and a derived one) shares one block.
    using Block = RefsIoFactory<Object>::Block;
    Object* object = in.read_object_kept(nullptr);
    T* typed = dynamic_cast<T*>(object);
    const bool fresh = object && in.is_kept(object);
    RefsIoFactory<Object> factory(typed ? object : nullptr);
    void* counts = in.read_buffer_object(&factory);
    if (!in.ok())
        return {};
    Block* block =
        counts ? static_cast<Block*>(PtrRefs::from_counts(static_cast<PtrRefsData*>(counts))) : nullptr;
    const bool new_block = block && block->weak == 0;
    // A new block must get a new object, an old one its own object, and no block only a new object.
    const bool consistent = !typed || (block ? block->get() == object && new_block == fresh : fresh);
    if (new_block)
    {
        block->use = 0; // always written as 0; a forged count must not keep the object alive
        in.hold(block, typed && consistent);
    }
    if (object && !typed)
        in.fail_format("Object of an unexpected type.");
    if (!typed)
        return {};
    if (!consistent || (!for_shared && in.boost_registry().contains(object)))
    {
        in.fail_format("Object shared by conflicting pointers.");
        return {};
    }
    Ptr<T> result(typed, block);
    if (!block)
        in.hold(result.refs(), true);
    in.adopt(object);
    return result;
}
} // namespace detail

template <std::derived_from<Object> T> IStream& operator>>(IStream& in, Ptr<T>& pointer)
{
    pointer = detail::read_ptr<T>(in, false);
    return in;
}

// Shared pointers travel as engine pointers: the stream pairs each object with one engine
// pointer, so that all shared pointers to one object make one record and read back with one owner.
template <std::derived_from<Object> T> OStream& operator<<(OStream& out, const std::shared_ptr<T>& shared)
{
    if (!shared)
        return out << Ptr<T>();
    stream::BoostRegistry& registry = out.boost_registry();
    Ptr<T> pointer = registry.find_ptr(shared);
    if (!pointer)
    {
        pointer.reset(shared.get());
        registry.add(shared, pointer);
    }
    return out << pointer;
}

template <std::derived_from<Object> T> IStream& operator>>(IStream& in, std::shared_ptr<T>& shared)
{
    shared.reset();
    const Ptr<T> pointer = detail::read_ptr<T>(in, true);
    if (!pointer)
        return in;
    stream::BoostRegistry& registry = in.boost_registry();
    shared = registry.find_shared(pointer);
    if (shared)
        return in;
    // Held by this pointer and by the stream: any more and plain engine pointers own it too.
    if (pointer.use_count() > 2)
    {
        in.fail_format("Object shared by conflicting pointers.");
        return in;
    }
    shared = std::shared_ptr<T>(pointer.get());
    registry.add(shared, pointer);
    return in;
}

} // namespace tavok::io
