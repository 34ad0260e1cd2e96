/*
 * Lets an object tell its weak references that it has died, through a counted record that can
 * outlive it.
 */
#include "tavok/object/VitalityInformer.h"

#include "tavok/object/VitalityRef.h"

namespace tavok
{

VitalityInformer::~VitalityInformer()
{
    if (!record_)
        return;
    record_->alive = false;
    VitalityRef::release(record_);
}

VitalityRecord* VitalityInformer::acquire_record()
{
    // A new record starts at two: one count for this object, one for the reference being made.
    if (record_)
        ++record_->count;
    else
        record_ = new VitalityRecord{2, true};
    return record_;
}

} // namespace tavok
