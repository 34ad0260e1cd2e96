#pragma once

#include <string>

// Questions about the system and the folders where the program keeps the player's data.
namespace Zest
{

// The system is never one of the old single-user Windows family here.
bool IsWin9x();
// The system keeps per-user application data apart, as the modern Windows family does.
bool IsVistaOrLater();

// The application-data folder, stored with a final "/" (set once during start-up).
void SetAppDataFolder(const std::string& folder);
std::string GetAppDataFolder();
// The per-user sub-folder text, such as "/Tavolabs07/Sunvaletide/" ("\" is read as "/").
void SetAppDataSubFolder(const std::string& text);
std::string GetAppDataSubFolder();
// The user's application-data folder followed by the sub-folder text; empty (and asked again
// next time) while either is unknown; the first non-empty answer is kept for the run.
std::string GetUserAppDataFolder();

} // namespace Zest
