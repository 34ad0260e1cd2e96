#pragma once

#include "tavok/io/Object.h"
#include "tavok/object/Ptr.h"

#include <map>
#include <memory>

namespace tavok::io::stream
{

// Pairs each object that a stream meets through a shared pointer (std::shared_ptr, the
// project's shared owner) with one engine pointer, so that the stream format needs only the
// engine pointer's record. It keeps the paired objects alive through its shared-pointer copies
// until the stream is reset.
class BoostRegistry
{
public:
    BoostRegistry() = default;
    BoostRegistry(const BoostRegistry&) = delete;
    BoostRegistry& operator=(const BoostRegistry&) = delete;
    // Releases the shared-pointer copies; gives up each engine pointer's block without
    // disposing of its object, which the shared pointers own.
    virtual ~BoostRegistry();

    // The engine pointer paired with the object, or an empty one.
    template <typename T> Ptr<T> find_ptr(const std::shared_ptr<T>& shared) const
    {
        const Entry* entry = find(shared.get());
        return entry ? Ptr<T>(dynamic_cast<T*>(entry->object), entry->refs) : Ptr<T>();
    }
    // The shared pointer paired with the object, or an empty one.
    template <typename T> std::shared_ptr<T> find_shared(const Ptr<T>& ptr) const
    {
        const Entry* entry = find(ptr.get());
        return entry ? std::dynamic_pointer_cast<T>(entry->shared) : std::shared_ptr<T>();
    }
    // Pairs the shared pointer with the engine pointer under the object (replacing a pair).
    template <typename T> void add(const std::shared_ptr<T>& shared, const Ptr<T>& ptr)
    {
        add_entry(shared, ptr.get(), ptr.refs());
    }
    bool contains(const Object* object) const { return find(object) != nullptr; }

private:
    struct Entry
    {
        std::shared_ptr<Object> shared;
        Object* object = nullptr;
        PtrRefs* refs = nullptr;
    };

    const Entry* find(const Object* object) const;
    void add_entry(std::shared_ptr<Object> shared, Object* object, PtrRefs* refs);
    static void give_up(Entry& entry);

    std::map<const Object*, Entry> entries_;
};

} // namespace tavok::io::stream
