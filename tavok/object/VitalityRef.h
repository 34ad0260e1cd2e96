#pragma once

#include "tavok/object/VitalityInformer.h"

#include <type_traits>

namespace tavok
{

// A weak reference to a VitalityInformer-derived object: get () gives the object while it
// lives and null once its destructor ran. Copies share the object's record.
class VitalityRef
{
public:
    VitalityRef() = default;
    explicit VitalityRef(VitalityInformer* object);
    VitalityRef(const VitalityRef& other);
    VitalityRef(VitalityRef&& other) noexcept;
    VitalityRef& operator=(VitalityRef other) noexcept;
    ~VitalityRef();

    // The object while it lives, else null.
    VitalityInformer* get() const { return record_ && record_->alive ? object_ : nullptr; }
    // The living object as its own type; null when dead or of another type.
    template <class T> T* get_as() const
    {
        static_assert(std::is_base_of_v<VitalityInformer, T>);
        return dynamic_cast<T*>(get());
    }
    bool is_alive() const { return get() != nullptr; }
    void reset();

    // Drops one count of a record, freeing it at zero.
    static void release(VitalityRecord* record);

private:
    VitalityRecord* record_ = nullptr;
    VitalityInformer* object_ = nullptr;
};

} // namespace tavok
