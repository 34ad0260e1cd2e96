#include "lumo/screens/ScreenSystem.h"

namespace tavok::lumo
{

void ScreenSystem::input(uint32_t, uint32_t, int32_t) {}

} // namespace tavok::lumo
