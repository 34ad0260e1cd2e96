#pragma once

#include <string>

namespace tavok
{
namespace io
{
class Object;
}

// Makes, copies and destroys objects of one type for callers that do not know the type. The
// pointers it trades in are addresses of that type (a Factory<T> answers T* as void*).
// A factory with a name enters the process-wide table while it lives; the most recent one of a
// name is the one found, and destroying it brings back the one it hid.
class AbstractFactory
{
public:
    AbstractFactory() = default;
    AbstractFactory(const AbstractFactory&) = delete;
    AbstractFactory& operator=(const AbstractFactory&) = delete;
    virtual ~AbstractFactory();

    // Raw storage of the type's size.
    virtual void* allocate() = 0;
    // Gives back storage from allocate that holds no object (a copy into it failed).
    virtual void deallocate(void* storage) = 0;
    // Destroys an object made by this factory; null is ignored.
    virtual void destroy(void* object) = 0;
    // A new default-constructed object.
    virtual void* create_obj() = 0;
    // A copy of source built in storage from allocate().
    virtual void* uninitialized_copy(void* storage, const void* source) = 0;
    // The serializable object at an address of this factory's type; null for other kinds.
    virtual io::Object* to_object(void* object) const;
    // Bytes a stream may read into the storage of create_obj (the factory's buffer records);
    // 0 for factories that do not hold raw buffers.
    virtual unsigned buffer_size() const { return 0; }

    const std::string& name() const { return name_; }

protected:
    void register_factory(std::string name);
    void unregister_factory();

private:
    std::string name_;
    AbstractFactory* hidden_ = nullptr;
};

// The factory registered under the type name, or null. A miss is retried once with the long
// namespace names shortened ("graphics::" to "g::" and so on).
AbstractFactory* find_factory(const std::string& name);

// Reports and throws FactoryExc for a missing factory: "Factory<text> not found".
[[noreturn]] void throw_factory_exception(const std::string& text);
[[noreturn]] void throw_factory_exception(const char* text);

} // namespace tavok
