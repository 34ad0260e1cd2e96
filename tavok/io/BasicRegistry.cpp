/*
 * Turns object pointers into tagged records, so that an object reached through several pointers
 * has its body written once and is afterwards named by its tag alone. A header call returns true
 * when a body follows; on reading, the caller then creates the object and passes it to
 * remember_object, so that later tags find it. Type names are numbered from 1 in the order they
 * first appear, on both sides. Reader and writer must therefore meet names in the same order and
 * clear their tables at matching points.
 */
#include "tavok/io/BasicRegistry.h"

#include "tavok/io/IStream.h"
#include "tavok/io/OStream.h"
#include "tavok/io/RegistryErrors.h"
#include "tavok/log/CoreChannels.h"
#include "tavok/object/AbstractFactory.h"

namespace tavok::io
{
namespace
{
constexpr uint32_t kNullTag = 0;
constexpr uint32_t kUntrackedTag = 1;
} // namespace

void BasicRegistry::reset()
{
    clear_objects();
    clear_factories();
}

void BasicRegistry::clear_objects()
{
    objects_read_.clear();
    objects_written_.clear();
    next_tag_ = 2;
}

void BasicRegistry::clear_factories()
{
    factory_ids_.clear();
    factories_by_id_.clear();
}

bool BasicRegistry::write_object_header(OStream& out, const void* object, const std::string& type_name,
                                        bool untracked)
{
    // A null pointer is always the null record, untracked or not: there is no body to write.
    const auto written = object ? objects_written_.find(object) : objects_written_.end();
    const bool known = written != objects_written_.end();
    uint32_t tag = kNullTag;
    // The first tracked object gets tag 2 and its type; a second pointer to it writes just 2. An
    // untracked object writes 1, its type and its body each time.
    if (object)
        tag = untracked ? kUntrackedTag : known ? written->second : next_tag_;
    if (!out.write_value(tag))
        return false;
    if (!object || (!untracked && known))
        return false;
    if (!write_factory(out, type_name))
        return false;
    // The object is recorded before the caller writes its body, so a pointer back to it from
    // inside that body finds the tag instead of writing the object again.
    if (!untracked)
    {
        objects_written_.emplace(object, tag);
        if (++next_tag_ == 0) // after four billion objects the counter would reuse 0 and 1
            out.setstate(Stream::fail_bit);
    }
    return true;
}

bool BasicRegistry::read_object_header(IStream& in, Entry& found, AbstractFactory*& factory, uint32_t& tag,
                                       bool caller_has_factory)
{
    found = Entry{};
    factory = nullptr;
    uint32_t read_tag = kNullTag;
    // False means there is no body to read, for a null, a failed read or a known object; only the
    // last fills found.
    if (!in.read_value(read_tag) || read_tag == kNullTag)
        return false;
    tag = read_tag;
    if (read_tag != kUntrackedTag)
    {
        const auto it = objects_read_.find(read_tag);
        if (it != objects_read_.end())
        {
            found = it->second;
            return false;
        }
    }
    // The type is consumed even when the caller brings its own factory, because it is in the
    // stream and a new name must take its id.
    AbstractFactory* named = read_factory(in, !caller_has_factory);
    if (!caller_has_factory)
        factory = named;
    return true;
}

void BasicRegistry::remember_object(const Entry& object, uint32_t tag)
{
    // Untracked objects all share tag 1, so it cannot identify any one of them.
    if (tag != kUntrackedTag)
        objects_read_[tag] = object;
}

void BasicRegistry::forget_object(uint32_t tag)
{
    if (tag != kUntrackedTag)
        objects_read_.erase(tag);
}

bool BasicRegistry::skip_object_header(IStream& in)
{
    uint32_t tag = kNullTag;
    if (!in.read_value(tag) || tag == kNullTag)
        return false;
    // A tag already read has no type after it; in the other cases the type is consumed to reach
    // the body.
    if (tag == kUntrackedTag || objects_read_.count(tag) == 0)
        read_factory(in, false);
    return true;
}

uint32_t BasicRegistry::find_factory_id(const std::string& name) const
{
    const auto it = factory_ids_.find(name);
    // With three names known, a new one would get 4. Starting at 1 leaves 0 free as an invalid id.
    return it != factory_ids_.end() ? it->second : static_cast<uint32_t>(factory_ids_.size() + 1);
}

bool BasicRegistry::write_factory_name(OStream& out, const std::string& name)
{
    if (!out.output_sentry() || !out.write(name.data(), name.size()))
        return false;
    factory_ids_.emplace(name, static_cast<uint32_t>(factory_ids_.size() + 1));
    return true;
}

AbstractFactory* BasicRegistry::read_factory_by_name(IStream& in, uint32_t length, bool resolve)
{
    // The length comes from the stream, so it is bounded before a string of that size is
    // allocated.
    if (length == 0 || length > max_name_length)
    {
        io_error_log.line() << "Invalid factory name length (" << length << ")." << std::endl;
        const InvalidFactoryNameLengthError error(length);
        in.setstate(Stream::fail_bit, &error);
        return nullptr;
    }
    std::string name(length, '\0');
    if (!in.input_sentry() || !in.read(name.data(), length))
    {
        io_error_log.line() << "Reading factory name failed." << std::endl;
        return nullptr;
    }
    AbstractFactory* factory = find_factory(name);
    // Unresolved names take their id too, so that later ids stay aligned with the writer's.
    factories_by_id_.push_back(factory);
    if (!factory && resolve)
        io_warning_log.line() << "`" << name << "' factory not found." << std::endl;
    return factory;
}

AbstractFactory* BasicRegistry::factory_by_id(IStream& in, uint32_t id)
{
    const auto loaded = static_cast<uint32_t>(factories_by_id_.size());
    if (id == 0 || id > loaded)
    {
        io_error_log.line() << "Invalid factory id (" << id << ") while loading object. There are " << loaded
                            << " factories loaded at the time." << std::endl;
        const InvalidFactoryIdError error(id, loaded);
        in.setstate(Stream::fail_bit, &error);
        return nullptr;
    }
    // Id 1 is at index 0. The result is null when the name had no factory as it was read.
    return factories_by_id_[id - 1];
}

} // namespace tavok::io
