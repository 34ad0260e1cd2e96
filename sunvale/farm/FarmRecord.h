#pragma once

namespace tavok::io
{
class IStream;
class OStream;
} // namespace tavok::io

namespace tavok::sunvale
{

class Farm;

// A farm's saved form (version 4): its clock, grid, orders, inventory, controllers, products and
// items on the field, storages, the power-ups, weather, flags, the well, ridges and obstacles.
// The pests and their waves write their parts through their own records. Reading fills a farm made for
// reading, then takes the location's current data (the prize table, the orders' sets, the switchable
// obstacles, a fixed day length).
class FarmRecord
{
public:
    static io::OStream& write(io::OStream& out, const Farm& farm);
    // Throws the stream's failure, or a format error naming the fault, on bad input.
    static io::IStream& read(io::IStream& in, Farm& farm);

private:
    static void read_well(io::IStream& in, Farm& farm);
    static void complete(Farm& farm);
    static void read_dynamic_obstacles(Farm& farm);
};

} // namespace tavok::sunvale
