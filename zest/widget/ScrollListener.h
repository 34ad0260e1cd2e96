#pragma once

namespace Zest
{

// Told of a scroll bar's new position, by the bar's id.
class ScrollListener
{
public:
    virtual ~ScrollListener() = default;

    virtual void OnScroll(int, double) {}
};

} // namespace Zest
