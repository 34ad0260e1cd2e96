#include "tavok/object/CloneRegistry.h"

#include "tavok/object/AbstractFactory.h"
#include "tavok/object/TypeNames.h"

#include <utility>

namespace tavok
{
namespace
{

// The current registry: one process-wide pointer, used on the main thread only.
CloneRegistry* g_current = nullptr;

AbstractFactory& factory_of(const io::Object& source)
{
    const std::string& name = type_name_of(&source);
    AbstractFactory* factory = find_factory(name);
    if (!factory)
        throw_factory_exception(name);
    return *factory;
}

void* raw_storage(AbstractFactory& factory)
{
    void* storage = factory.allocate();
    if (!storage)
        throw_factory_exception(factory.name());
    return storage;
}

// The block of a shared copy: the object it disposes of is built after the block exists, so
// storage whose copy failed is given back raw instead of destroyed.
class CloneBlock final : public PtrRefs
{
public:
    CloneBlock(AbstractFactory& factory, void* storage) : PtrRefs(0, 0), factory_(factory), storage_(storage)
    {
    }

    void constructed() { built_ = true; }

    void dispose() override
    {
        if (void* storage = std::exchange(storage_, nullptr))
        {
            if (built_)
                factory_.destroy(storage);
            else
                factory_.deallocate(storage);
        }
    }

private:
    AbstractFactory& factory_;
    void* storage_;
    bool built_ = false;
};

} // namespace

CloneRegistry::CloneRegistry() : previous_(g_current)
{
    g_current = this;
}

CloneRegistry::~CloneRegistry()
{
    g_current = previous_;
}

CloneRegistry* CloneRegistry::current()
{
    return g_current;
}

io::Object* CloneRegistry::find(const io::Object* source) const
{
    const auto it = copies_.find(source);
    return it == copies_.end() ? nullptr : it->second.factory->to_object(it->second.storage);
}

Ptr<io::Object> CloneRegistry::find_shared(const io::Object* source) const
{
    const auto it = shared_copies_.find(source);
    return it == shared_copies_.end() ? Ptr<io::Object>() : it->second;
}

void CloneRegistry::register_shared(const io::Object* source, const Ptr<io::Object>& copy)
{
    Ptr<io::Object>& held = shared_copies_[source];
    if (held.get() == copy.get())
        return;
    held = copy;
}

io::Object* CloneRegistry::clone(const io::Object& source)
{
    AbstractFactory& factory = factory_of(source);
    void* storage = raw_storage(factory);
    copies_[&source] = Copy{storage, &factory};
    try
    {
        // The factory wants the address of the complete object, not of its io::Object part.
        factory.uninitialized_copy(storage, dynamic_cast<const void*>(&source));
    }
    catch (...)
    {
        // Nothing was built there: forget the storage and give it back rather than leak it.
        copies_.erase(&source);
        factory.deallocate(storage);
        throw;
    }
    return factory.to_object(storage);
}

io::Object* CloneRegistry::clone_scoped(const io::Object& source)
{
    CloneRegistry registry;
    return registry.clone(source);
}

Ptr<io::Object> CloneRegistry::clone_shared(const Ptr<io::Object>& source)
{
    if (!source || source.use_count() <= 0)
        return {};
    if (g_current)
        return g_current->clone_shared_here(*source);
    CloneRegistry registry;
    return registry.clone_shared_here(*source);
}

Ptr<io::Object> CloneRegistry::clone_shared_here(const io::Object& source)
{
    if (Ptr<io::Object> found = find_shared(&source))
        return found;
    if (io::Object* copy = find(&source))
    {
        Ptr<io::Object> shared(copy);
        register_shared(&source, shared);
        return shared;
    }
    AbstractFactory& factory = factory_of(source);
    void* storage = raw_storage(factory);
    auto* block = new CloneBlock(factory, storage);
    Ptr<io::Object> shared;
    // The block and the recorded copy exist before construction, so that paths back to source
    // reach the copy being built.
    shared.reset(factory.to_object(storage), block);
    copies_[&source] = Copy{storage, &factory};
    register_shared(&source, shared);
    try
    {
        factory.uninitialized_copy(storage, dynamic_cast<const void*>(&source));
    }
    catch (...)
    {
        copies_.erase(&source);
        shared_copies_.erase(&source); // the last reference but ours: gives the storage back
        throw;
    }
    block->constructed();
    return shared;
}

} // namespace tavok
