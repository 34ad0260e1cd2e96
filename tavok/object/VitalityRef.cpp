/*
 * Implements the counting side of weak references, where every non-null reference holds one count
 * on its object's record and the last holder to let go frees it.
 */
#include "tavok/object/VitalityRef.h"

#include <utility>

namespace tavok
{

VitalityRef::VitalityRef(VitalityInformer* object)
    : record_(object ? object->acquire_record() : nullptr), object_(object)
{
}

VitalityRef::VitalityRef(const VitalityRef& other) : record_(other.record_), object_(other.object_)
{
    if (record_)
        ++record_->count;
}

VitalityRef::VitalityRef(VitalityRef&& other) noexcept
    : record_(std::exchange(other.record_, nullptr)), object_(std::exchange(other.object_, nullptr))
{
}

// The by-value parameter already holds its own count, so self-assignment is harmless; after the
// swap its destructor releases the old record.
VitalityRef& VitalityRef::operator=(VitalityRef other) noexcept
{
    std::swap(record_, other.record_);
    std::swap(object_, other.object_);
    return *this;
}

VitalityRef::~VitalityRef()
{
    reset();
}

void VitalityRef::reset()
{
    if (record_)
        release(std::exchange(record_, nullptr));
    object_ = nullptr;
}

void VitalityRef::release(VitalityRecord* record)
{
    if (--record->count == 0)
        delete record;
}

} // namespace tavok
