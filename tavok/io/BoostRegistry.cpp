#include "tavok/io/BoostRegistry.h"

namespace tavok::io::stream
{

BoostRegistry::~BoostRegistry()
{
    for (auto& [object, entry] : entries_)
        give_up(entry);
}

const BoostRegistry::Entry* BoostRegistry::find(const Object* object) const
{
    const auto it = entries_.find(object);
    return it == entries_.end() ? nullptr : &it->second;
}

void BoostRegistry::add_entry(std::shared_ptr<Object> shared, Object* object, PtrRefs* refs)
{
    if (refs)
        refs->add_ref();
    Entry& entry = entries_[object];
    give_up(entry);
    entry = Entry{std::move(shared), object, refs};
}

void BoostRegistry::give_up(Entry& entry)
{
    // Only the block's holder count drops: its use count stays, so the block never disposes
    // of the object that the shared pointers own.
    if (PtrRefs* refs = std::exchange(entry.refs, nullptr))
        refs->weak_release();
}

} // namespace tavok::io::stream
