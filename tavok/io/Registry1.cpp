/*
 * Writes and reads the key that names a record's factory: a name already known goes as a zero word
 * and its id, a new one as its length and then the name.
 */
#include "tavok/io/Registry1.h"

#include "tavok/error/ReportThrow.h"
#include "tavok/io/Failure.h"
#include "tavok/io/IStream.h"
#include "tavok/io/OStream.h"
#include "tavok/log/CoreChannels.h"

namespace tavok::io
{

bool Registry1::write_factory(OStream& out, const std::string& name)
{
    if (is_known_factory(name))
    {
        if (out.write_value(uint32_t{0}) && out.write_value(find_factory_id(name)))
            return true;
        io_error_log.line() << "Failed to write factory id." << std::endl;
        return false;
    }
    // A length of 0 would be read back as the mark of an id.
    if (name.empty())
        throw_reported(SourceLocation{"Registry1", 43, "tavok::io::Registry1::write_factory"},
                       Failure("Invalid attempt to store empty factory name."));
    if (out.write_value(static_cast<uint32_t>(name.size())) && write_factory_name(out, name))
        return true;
    io_error_log.line() << "Failed to write factory name." << std::endl;
    return false;
}

AbstractFactory* Registry1::read_factory(IStream& in, bool resolve)
{
    uint32_t word = 0;
    if (!in.read_value(word))
        return nullptr;
    // Any word but 0 is the length of a name, such as 5 for one of five characters, and the name
    // follows it.
    if (word != 0)
        return read_factory_by_name(in, word, resolve);
    uint32_t id = 0;
    if (!in.read_value(id))
    {
        io_error_log.line() << "Failed to read factory id." << std::endl;
        return nullptr;
    }
    return factory_by_id(in, id);
}

} // namespace tavok::io
