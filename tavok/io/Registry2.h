#pragma once

#include "tavok/io/BasicRegistry.h"

namespace tavok::io
{

// Factory keys of streams with a header: a known type is its id (1, 2, ...); a new one is 0,
// the name length and the name.
class Registry2 : public BasicRegistry
{
public:
    bool write_factory(OStream& out, const std::string& name) override;
    AbstractFactory* read_factory(IStream& in, bool resolve) override;
};

} // namespace tavok::io
