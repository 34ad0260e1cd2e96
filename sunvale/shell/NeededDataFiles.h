#pragma once

namespace Zest
{
class ResourceManager;
}

namespace tavok::sunvale
{

// Refuses the first data file the game cannot do without that is missing, cut short or lacks
// what the game cannot play without, naming the file and the fault: a game started on it would
// be played, and saved, half made, and an empty publisher's file would move the profiles' folder
// away from every save. The files are the language and publisher files, the property, item and
// skill files, the texts, skins and resource manifests, and each location's farm and quest file,
// read as the run reads them (from its data folder, patches merged). The documents the game reads
// are handed to their readers, and the manifests are read into the game's resource manager, so
// that each is read once. Called before the profiles' folder is used or any file is written.
void require_needed_data_files(Zest::ResourceManager& resources);

} // namespace tavok::sunvale
