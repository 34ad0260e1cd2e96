#pragma once

#include "tavok/io/Object.h"

namespace Zest
{
class Graphics;
} // namespace Zest

namespace tavok::sunvale
{

// A short timed animation that moves something until it is done; its list drops it on the
// update after it finished.
class Controller : public io::Object
{
public:
    ~Controller() override = default;

    // The base record: version 0 and the finished flag.
    void write(io::OStream& out) const override;
    void read(io::IStream& in) override;

    virtual void update(float seconds) = 0;
    virtual void draw(Zest::Graphics*) {}

    void finish() { finished_ = true; }
    bool is_finished() const { return finished_; }

protected:
    Controller() = default;
    Controller(const Controller&) = default;
    Controller& operator=(const Controller&) = default;

private:
    bool finished_ = false;
};

} // namespace tavok::sunvale
