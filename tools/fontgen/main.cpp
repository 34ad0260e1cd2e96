// fontgen RECIPE FACE_FOLDER OUT_FOLDER FRAGMENT_FOLDER
// Renders the font set of the recipe into glyph atlases and image-font descriptors.
#include "FontSetBuilder.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    if (argc != 5)
    {
        std::fprintf(stderr, "usage: fontgen RECIPE FACE_FOLDER OUT_FOLDER FRAGMENT_FOLDER\n");
        return 2;
    }
    try
    {
        fontgen::FontSetBuilder(argv[2], argv[3], argv[4]).Build(datatools::RecipeFile::Read(argv[1]));
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "fontgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
