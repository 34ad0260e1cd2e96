#pragma once

namespace Zest
{

// The units of the developer dialogs' layouts, in pixels: a quarter of the "Tahoma" 8 font's
// average character width (6) across, an eighth of its height (13) down.
struct DialogUnits
{
    static constexpr int X(int units) { return units * 6 / 4; }
    static constexpr int Y(int units) { return units * 13 / 8; }
};

} // namespace Zest
