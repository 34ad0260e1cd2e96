#pragma once

#include "RecipeFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace musicgen
{

// A short looping tune: a chord per bar, and the seed that picks the melody.
struct SongSpec
{
    std::string path; // below data/, without ".ogg"
    uint32_t seed = 1;
    double tempo = 96; // beats per minute, four beats a bar
    int root = 57;     // MIDI note of the key's first degree
    bool minor = false;
    std::vector<int> chords; // scale degrees 1..7, one per bar
    bool drums = false;
    double volume = 0.8;
};

struct PlaylistSpec
{
    std::string path; // below data/, without ".txt"
    std::vector<std::string> songs;
};

struct MusicRecipe
{
    std::vector<SongSpec> songs;
    std::vector<PlaylistSpec> playlists;
};

// Reads "song PATH key=value..." and "playlist PATH SONG..." lines; a play list names only
// songs of the recipe. Throws RecipeError naming the line at fault.
MusicRecipe ReadMusic(const datatools::RecipeFile& recipe);

} // namespace musicgen
