// a3dgen RECIPE DATA_FOLDER
//   writes the a3d scenes of the recipe as DATA_FOLDER/PATH.a3d
#include "OutputFile.h"
#include "SceneRecipe.h"

#include <cstdio>
#include <exception>

// Builds all scenes of the recipe before writing the first file, so a fault in the recipe leaves
// the data folder as it was. Returns 2 for a wrong argument count, 1 for an exception and 0
// otherwise.
int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: a3dgen RECIPE DATA_FOLDER\n");
        return 2;
    }
    try
    {
        const datatools::RecipeFile recipe = datatools::RecipeFile::Read(argv[1]);
        for (const a3dgen::Scene& scene : a3dgen::BuildScenes(recipe))
            datatools::OutputFile::Write(std::string(argv[2]) + "/" + scene.path + ".a3d",
                                         a3dgen::AnimationBytes(*scene.animation));
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "a3dgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
