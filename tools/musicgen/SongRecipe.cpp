/*
 * Turns the lines of a recipe into song and play list specs, checking each line as it goes.
 * ReadMusic walks the lines once, in order, and the first word picks the kind. A play list is
 * checked against the songs read so far, so a song's line must stand above any play list that
 * names it.
 */
#include "SongRecipe.h"

#include <set>
#include <sstream>

namespace musicgen
{

namespace
{

// Splits the option at the commas, so "1,4,5,1" becomes four bars. A trailing comma adds no item:
// "1,4," gives two chords.
std::vector<int> ReadChords(const datatools::RecipeFile& recipe, const datatools::RecipeLine& line)
{
    std::vector<int> chords;
    std::istringstream in(recipe.Option(line, "chords", "1,4,5,1"));
    for (std::string item; std::getline(in, item, ',');)
    {
        double degree = 0;
        // The range is tested before the cast, and the last comparison refuses fractions: 2.5
        // becomes 2, which differs.
        if (!datatools::RecipeFile::ParseNumber(item, &degree) || degree < 1 || degree > 7 ||
            degree != static_cast<int>(degree))
            recipe.Fail(line, "chords are scale degrees 1 to 7 separated by \",\"");
        chords.push_back(static_cast<int>(degree));
    }
    if (chords.empty())
        recipe.Fail(line, "a song needs at least one chord");
    return chords;
}

} // namespace

MusicRecipe ReadMusic(const datatools::RecipeFile& recipe)
{
    // Songs and play lists have separate name sets, so one of each may share a path; their files
    // differ in extension.
    MusicRecipe music;
    std::set<std::string> songs, playlists;
    for (const datatools::RecipeLine& line : recipe.Lines())
    {
        const std::string& kind = recipe.Word(line, 0);
        if (kind == "song")
        {
            recipe.AllowOptions(line, {"seed", "tempo", "root", "scale", "chords", "drums", "volume"});
            SongSpec song;
            song.path = recipe.DataPath(line, 1);
            // insert reports false for a path already in the set. Two songs with one path would
            // write the same output file.
            if (!songs.insert(song.path).second)
                recipe.Fail(line, "song \"" + song.path + "\" is named twice");
            // The defaults given here repeat those in SongSpec, so a change belongs in both
            // places. 4294967295 is the largest value a uint32_t holds.
            song.seed = static_cast<uint32_t>(recipe.NumberOption(line, "seed", 1, 0, 4294967295.0));
            song.tempo = recipe.NumberOption(line, "tempo", 96, 40, 240);
            song.root = static_cast<int>(recipe.NumberOption(line, "root", 57, 36, 84));
            const std::string scale = recipe.Option(line, "scale", "major");
            if (scale != "major" && scale != "minor")
                recipe.Fail(line, "scale is major or minor");
            song.minor = scale == "minor";
            song.chords = ReadChords(recipe, line);
            // Anything but 0 switches the drums on, so 0.5 counts as on.
            song.drums = recipe.NumberOption(line, "drums", 0, 0, 1) != 0;
            song.volume = recipe.NumberOption(line, "volume", 0.8, 0, 1);
            music.songs.push_back(song);
        }
        else if (kind == "playlist")
        {
            recipe.AllowOptions(line, {});
            PlaylistSpec list;
            list.path = recipe.DataPath(line, 1);
            if (!playlists.insert(list.path).second)
                recipe.Fail(line, "play list \"" + list.path + "\" is named twice");
            // Words 0 and 1 are the kind and the path. A song may appear more than once in the
            // list.
            for (size_t i = 2; i < recipe.Count(line); ++i)
            {
                const std::string& song = recipe.Word(line, i);
                if (!songs.count(song))
                    recipe.Fail(line, "play list names no song of the recipe: \"" + song + "\"");
                list.songs.push_back(song);
            }
            if (list.songs.empty())
                recipe.Fail(line, "a play list needs at least one song");
            music.playlists.push_back(list);
        }
        else
            recipe.Fail(line, "unknown item \"" + kind + "\" (song or playlist)");
    }
    return music;
}

} // namespace musicgen
