#pragma once

#include "zest/app/ZestAppBase.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>

namespace tavok::screens
{
class Screen;
} // namespace tavok::screens

namespace tavok::sunvale
{

class GameSession;

// Pushes the run's first screen and hands it over (or null when a holder keeps it); it is
// released with the other screens at exit.
using FirstScreen = std::function<std::unique_ptr<screens::Screen>(GameSession&)>;

// Runs the game from start-up to exit: 0 after a normal end, 1 after an error escaped the main
// loop (shown in one message box, then the program shuts down in order). The data lies beside the
// executable, or in the installed folder given relative to it.
int game_main(const std::string& installed_data);
// The framework starts in data_folder when one is given, else in the executable's folder.
int game_main(Zest::AppServices services, const FirstScreen& first_screen,
              const std::string& data_folder = {});

// Tells the player the fault that ends the game (a data file missing or damaged, an error that
// escaped the main loop) in the error box: the fault's type as caption, its text and the log's
// last lines.
void report_fatal_fault(const std::exception& error);

// The URL of a publisher's ".url" file ("URL=" of its shortcut section); empty when none.
std::string read_url_file(const std::string& path);

} // namespace tavok::sunvale
