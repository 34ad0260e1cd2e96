#pragma once

#include "lumo/screens/ScreenSystem.h"

namespace Zest
{
class ZestAppBase;
} // namespace Zest

namespace tavok::sunvale
{

class CursorManager;

// The game's screen stack: the engine's, feeding the drawn cursor with the pointer position and
// hiding the system cursor while the drawn one is on and the pointer is inside the window.
class FarmScreenSystem : public lumo::ScreenSystem
{
public:
    FarmScreenSystem(Zest::ZestAppBase& app, lumo::ResourceManager& resources, CursorManager& cursors);

    // Pointer messages move the drawn cursor; every message goes on to the screens.
    void input(uint32_t message, uint32_t wparam, int32_t lparam) override;
    void on_calculate() override;

private:
    Zest::ZestAppBase& app_;
    CursorManager& cursors_;
};

} // namespace tavok::sunvale
