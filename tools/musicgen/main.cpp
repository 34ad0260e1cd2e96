// musicgen RECIPE DATA_FOLDER
// Renders the songs of the recipe as Ogg Vorbis loops, DATA_FOLDER/PATH.ogg, and writes the
// play lists, DATA_FOLDER/PATH.txt: one "data/PATH.ogg" a line, LF line ends.
#include "OggEncoder.h"
#include "OutputFile.h"
#include "SongRecipe.h"
#include "SongRenderer.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: musicgen RECIPE DATA_FOLDER\n");
        return 2;
    }
    try
    {
        const std::string data = argv[2];
        const musicgen::MusicRecipe music = musicgen::ReadMusic(datatools::RecipeFile::Read(argv[1]));
        for (const musicgen::SongSpec& song : music.songs)
        {
            const musicgen::StereoBuffer buffer = musicgen::SongRenderer::Render(song);
            datatools::OutputFile::Write(
                data + "/" + song.path + ".ogg",
                musicgen::OggEncoder::Encode(buffer.samples, 2, buffer.sampleRate, 0.3f));
        }
        for (const musicgen::PlaylistSpec& list : music.playlists)
        {
            std::string text;
            for (const std::string& song : list.songs)
                text += "data/" + song + ".ogg\n";
            datatools::OutputFile::Write(data + "/" + list.path + ".txt", text);
        }
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "musicgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
