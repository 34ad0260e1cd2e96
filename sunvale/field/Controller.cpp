/*
 * Saves and reloads the finished flag behind a version number; both methods must keep the same
 * field order, and the version is not checked.
 */
#include "sunvale/field/Controller.h"

#include "tavok/io/StreamFunctions.h"

namespace tavok::sunvale
{

void Controller::write(io::OStream& out) const
{
    io::write_int(out, int32_t(0));
    io::write_bool(out, finished_);
}

void Controller::read(io::IStream& in)
{
    int32_t version = 0;
    io::read_int(in, version);
    io::read_bool(in, finished_);
}

} // namespace tavok::sunvale
