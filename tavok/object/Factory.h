#pragma once

#include "tavok/io/Object.h"
#include "tavok/object/AbstractFactory.h"
#include "tavok/object/TypeNames.h"

#include <new>
#include <string>
#include <type_traits>

namespace tavok
{

// The factory of one serializable class, registered under its fixed type name, for example
//   const Factory<Vegetation> vegetation_factory("class tavok::sunvale::Vegetation");
// Its addresses are T*.
template <typename T> class Factory final : public AbstractFactory
{
    static_assert(std::is_base_of_v<io::Object, T>, "factories make serializable objects");

public:
    explicit Factory(std::string type_name)
    {
        register_type_name(typeid(T), type_name);
        register_factory(std::move(type_name));
    }
    ~Factory() override { unregister_factory(); }

    // Storage from the same operator new that a new-expression of T uses, so destroy's delete matches.
    void* allocate() override
    {
        if constexpr (alignof(T) > __STDCPP_DEFAULT_NEW_ALIGNMENT__)
            return ::operator new(sizeof(T), std::align_val_t(alignof(T)));
        else
            return ::operator new(sizeof(T));
    }
    void deallocate(void* storage) override
    {
        if constexpr (alignof(T) > __STDCPP_DEFAULT_NEW_ALIGNMENT__)
            ::operator delete(storage, std::align_val_t(alignof(T)));
        else
            ::operator delete(storage);
    }
    void destroy(void* object) override { delete static_cast<T*>(object); }
    void* create_obj() override { return new T(); }
    void* uninitialized_copy(void* storage, const void* source) override
    {
        return new (storage) T(*static_cast<const T*>(source));
    }
    io::Object* to_object(void* object) const override { return static_cast<T*>(object); }
};

} // namespace tavok
