#pragma once

namespace Zest
{

// Receives the events of a list by its id.
class ListListener
{
public:
    virtual ~ListListener() = default;

    virtual void OnListClick(int /*id*/, int /*lineIndex*/, int /*clickCount*/) {}
    virtual void OnListClosed(int) {}
    virtual void OnListHiliteChanged(int /*id*/, int /*oldIndex*/, int /*newIndex*/) {}
};

} // namespace Zest
