#pragma once

#include <cstdint>
#include <string>
#include <typeinfo>

namespace tavok
{
class AbstractFactory;
}

namespace tavok::io
{

class OStream;
class IStream;

// The per-stream memory of an object stream: which objects were already written or read, and
// which type names already have an id. It writes and reads the record headers and factory keys.
class Registry
{
public:
    // Size of a record's identity tag.
    static constexpr std::size_t tag_size = 4;

    // What a remembered tag stands for: an object, or a buffer made by a factory of a given
    // class (raw buffers have none). A back reference must be read as the same kind.
    struct Entry
    {
        void* address = nullptr;
        const std::type_info* kind = nullptr;
    };

    Registry() = default;
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;
    virtual ~Registry() = default;

    virtual void reset() = 0;
    virtual void clear_objects() = 0;
    virtual void clear_factories() = 0;
    // Writes the tag and, for a new object, the factory key; true when a body must follow.
    virtual bool write_object_header(OStream& out, const void* object, const std::string& type_name,
                                     bool untracked) = 0;
    // Reads the tag and, for a new object, the factory key; true when a new body follows.
    // Otherwise found is the object already read under the tag (or nothing for null).
    virtual bool read_object_header(IStream& in, Entry& found, AbstractFactory*& factory, uint32_t& tag,
                                    bool caller_has_factory) = 0;
    virtual void remember_object(const Entry& object, uint32_t tag) = 0;
    virtual void forget_object(uint32_t tag) = 0;
    // Reads past a record header; true for a record other than null.
    virtual bool skip_object_header(IStream& in) = 0;
    virtual bool write_factory(OStream& out, const std::string& name) = 0;
    virtual AbstractFactory* read_factory(IStream& in, bool resolve) = 0;
};

} // namespace tavok::io
