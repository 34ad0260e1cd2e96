#pragma once

namespace tavok::sunvale
{

class App;

// Gives the program's windows, this one and those made later, the game's icon picture
// "data/icon/icon"; without the picture they keep the desktop's icon and the log says why.
void set_window_icon(App& app);

} // namespace tavok::sunvale
