#pragma once

#include "tavok/io/Object.h"
#include "tavok/object/Ptr.h"

#include <unordered_map>

namespace tavok
{

class AbstractFactory;

// Copies a graph of objects consistently: while a registry is in force, each source copied is
// recorded with its copy, so that a second path to the same source finds the existing copy and a
// cycle ends at the copy under construction. Registries nest; the newest is current. Copies are
// made through the factory registered for the source's dynamic type.
class CloneRegistry
{
public:
    CloneRegistry();
    CloneRegistry(const CloneRegistry&) = delete;
    CloneRegistry& operator=(const CloneRegistry&) = delete;
    // Restores the previous registry and drops the shared references it holds; copies stay.
    ~CloneRegistry();

    // The registry in force, or null.
    static CloneRegistry* current();

    // The copy of source made under this registry, or null.
    io::Object* find(const io::Object* source) const;
    // The shared reference to source's copy held by this registry, or an empty one.
    Ptr<io::Object> find_shared(const io::Object* source) const;
    // Records copy as source's copy, held by a shared reference.
    void register_shared(const io::Object* source, const Ptr<io::Object>& copy);

    // A copy of source, recorded before it is built so that copy constructors find it.
    // Throws FactoryExc when the source's type has no factory.
    io::Object* clone(const io::Object& source);
    // clone under a registry of its own.
    static io::Object* clone_scoped(const io::Object& source);
    // A shared copy of what source holds; empty for an empty source. Uses the current registry,
    // or one of its own for the copy when none is current.
    static Ptr<io::Object> clone_shared(const Ptr<io::Object>& source);

    template <typename T> static T* clone_scoped(const T& source)
    {
        return static_cast<T*>(clone_scoped(static_cast<const io::Object&>(source)));
    }
    template <typename T> static Ptr<T> clone_shared(const Ptr<T>& source)
    {
        return dynamic_ptr_cast<T>(clone_shared(Ptr<io::Object>(source)));
    }

private:
    struct Copy
    {
        void* storage;
        AbstractFactory* factory;
    };

    Ptr<io::Object> clone_shared_here(const io::Object& source);

    std::unordered_map<const io::Object*, Copy> copies_;
    CloneRegistry* previous_;
    std::unordered_map<const io::Object*, Ptr<io::Object>> shared_copies_;
};

} // namespace tavok
