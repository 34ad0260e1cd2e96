#pragma once

#include "sunvale/field/VisualObject.h"
#include "tavok/math/Point2.h"

namespace tavok::io
{
class IStream;
class OStream;
} // namespace tavok::io

namespace tavok::sunvale
{

// What the farm needs of a power-up object standing on it (the owl, altar, neptun, horn and
// clock): its level, its step, being clicked while it is ready, and its saved record. The field
// view draws it among the field's objects.
class FarmPowerUp : public VisualObject
{
public:
    // Reads the level's settings.
    virtual void load_level() = 0;
    virtual int level() const = 0;
    // One level up while the shop's data has a next level; false when there is none.
    virtual bool raise_level() = 0;
    virtual void set_level(int level) = 0;
    virtual void update_state(float dt) = 0;
    virtual bool hit_test(const math::Point2<int>& point) const = 0;
    // False unless it was ready; then it acts.
    virtual bool activate(const math::Point2<int>& point) = 0;
    // 2 ("gather_product") while it is ready, else 0.
    virtual int cursor_kind() const = 0;
    // Back to standing with its level reloaded, for the next day.
    virtual void reset() = 0;
    virtual void write(io::OStream& out) const = 0;
    // The saved record without loading the level: the farm loads it once its grid and
    // obstacles are back, so the object's cells are counted once.
    virtual void read_record(io::IStream& in) = 0;

protected:
    FarmPowerUp() = default;
};

} // namespace tavok::sunvale
