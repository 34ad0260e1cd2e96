#pragma once

namespace tavok
{

// The shared record behind weak references: one count for the informer and one per reference.
struct VitalityRecord
{
    int count = 0;
    bool alive = true;
};

// Base of objects that weak references (VitalityRef) may point to. The record is made on the
// first reference, so objects nobody watches pay nothing; the destructor marks it dead.
class VitalityInformer
{
public:
    VitalityInformer() = default;
    // A copy is another object: it starts without a record.
    VitalityInformer(const VitalityInformer&) {}
    VitalityInformer& operator=(const VitalityInformer&) { return *this; }
    virtual ~VitalityInformer();

private:
    friend class VitalityRef;
    // The record with one more count for a new reference.
    VitalityRecord* acquire_record();

    VitalityRecord* record_ = nullptr;
};

} // namespace tavok
