#pragma once

#include "tavok/io/BasicRegistry.h"

namespace tavok::io
{

// Factory keys of legacy streams without a header: a new type is its name length (not 0) and
// its name; a known one is 0 and its id.
class Registry1 : public BasicRegistry
{
public:
    bool write_factory(OStream& out, const std::string& name) override;
    AbstractFactory* read_factory(IStream& in, bool resolve) override;
};

} // namespace tavok::io
