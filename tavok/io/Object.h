#pragma once

namespace tavok::io
{

class OStream;
class IStream;

// Base of every serializable object: its record is what write produces and read consumes.
// Records begin with a version word of the object's own.
class Object
{
public:
    virtual ~Object() = default;

    virtual void write(OStream& out) const = 0;
    virtual void read(IStream& in) = 0;

protected:
    Object() = default;
    Object(const Object&) = default;
    Object& operator=(const Object&) = default;
};

} // namespace tavok::io
