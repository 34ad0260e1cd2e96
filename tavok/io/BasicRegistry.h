#pragma once

#include "tavok/io/Registry.h"

#include <unordered_map>
#include <vector>

namespace tavok::io
{

// The tables and record logic shared by both factory-key layouts. Object tags come from a
// counter of this registry (2, 3, ...); 0 is null and 1 an untracked object.
class BasicRegistry : public Registry
{
public:
    // The longest type name a reader accepts.
    static constexpr uint32_t max_name_length = 4096;

    void reset() override;
    void clear_objects() override;
    void clear_factories() override;
    bool write_object_header(OStream& out, const void* object, const std::string& type_name,
                             bool untracked) override;
    bool read_object_header(IStream& in, Entry& found, AbstractFactory*& factory, uint32_t& tag,
                            bool caller_has_factory) override;
    void remember_object(const Entry& object, uint32_t tag) override;
    void forget_object(uint32_t tag) override;
    bool skip_object_header(IStream& in) override;

protected:
    // The id of a name already written, or the id a new name would get.
    uint32_t find_factory_id(const std::string& name) const;
    bool is_known_factory(const std::string& name) const { return factory_ids_.count(name) != 0; }
    // Writes the name's bytes and gives the name the next id.
    bool write_factory_name(OStream& out, const std::string& name);
    // Reads a name of the given length and looks up its factory; the name takes the next id
    // whether or not a factory has it.
    AbstractFactory* read_factory_by_name(IStream& in, uint32_t length, bool resolve);
    // The factory of an id read from the stream; a bad id fails the stream.
    AbstractFactory* factory_by_id(IStream& in, uint32_t id);

private:
    std::unordered_map<uint32_t, Entry> objects_read_;
    std::unordered_map<const void*, uint32_t> objects_written_;
    uint32_t next_tag_ = 2;
    std::unordered_map<std::string, uint32_t> factory_ids_;
    std::vector<AbstractFactory*> factories_by_id_;
};

} // namespace tavok::io
