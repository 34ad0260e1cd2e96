// datagen images RECIPE DATA_FOLDER FRAGMENT_FOLDER [FACE_FOLDER]
//   paints the pictures of the recipe, DATA_FOLDER/PATH.png or .jpg, and lists them for the
//   manifest in FRAGMENT_FOLDER/images_GROUP.xml (pictures of the group "-" in none); texts
//   are drawn with the faces of FACE_FOLDER
// datagen manifest TEMPLATE OUT FRAGMENT_FOLDER
//   writes the manifest template with the generated lists put in
// datagen particles RECIPE DATA_FOLDER FRAGMENT_FOLDER
//   writes the particle settings files of the recipe, DATA_FOLDER/PATH.psi
#include "ImagePainter.h"
#include "ManifestAssembler.h"
#include "OutputFile.h"
#include "ParticleFile.h"
#include "zest/imagefile/JpegCodec.h"
#include "zest/imagefile/PngCodec.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace
{

// Paints and writes the pictures one by one and gathers their manifest lines on the way. A bad
// header line stops the run before any file is written, because the painter's constructor reads
// them all; a bad step shows up only when its picture is painted, with the earlier pictures
// already in place.
void PaintImages(const std::string& recipePath, const std::string& data, const std::string& fragments,
                 const std::string& faces)
{
    const datatools::RecipeFile recipe = datatools::RecipeFile::Read(recipePath);
    const datagen::ImagePainter painter(recipe, faces);
    std::map<std::string, std::string> lists;
    for (const datagen::ImageSpec& spec : painter.Images())
    {
        const std::unique_ptr<ImageLib::Image> image = painter.Paint(spec);
        const std::string path = data + "/" + spec.path + (spec.jpeg ? ".jpg" : ".png");
        // The picture is encoded into a temporary file, and Commit is reached only after the save
        // succeeded, so a failed save does not replace an earlier picture at path.
        const std::string temporary = datatools::OutputFile::TemporaryFor(path);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        const bool written = spec.jpeg ? ImageLib::SaveJPEG(temporary, *image, spec.quality)
                                       : ImageLib::SavePNG(temporary, *image);
        if (!written)
        {
            std::filesystem::remove(temporary);
            throw datatools::RecipeError(path + ": cannot be written");
        }
        datatools::OutputFile::Commit(temporary, path);
        // This comes after the commit: a picture of the group "-" has an empty group here and is
        // still written, just not listed.
        if (spec.group.empty())
            continue;
        // A strip with frames=4 gets a cols value of 4; a single picture gets no cols at all.
        lists[spec.group] += "    <Image id=\"" + spec.id + "\" path=\"" + spec.path + "\"" +
                             (spec.frames > 1 ? " cols=\"" + std::to_string(spec.frames) + "\"" : "") +
                             "/>\n";
    }
    // The lists are written last, so a fault in any picture throws before the first of them is
    // touched.
    for (const auto& [group, lines] : lists)
        datatools::OutputFile::Write(datatools::RecipeFile::FragmentPath(fragments, "images", group), lines);
}

// Encodes and writes line by line, so a fault in a later line leaves the files of the earlier
// lines written.
void WriteParticles(const std::string& recipePath, const std::string& data)
{
    const datatools::RecipeFile recipe = datatools::RecipeFile::Read(recipePath);
    for (const datatools::RecipeLine& line : recipe.Lines())
    {
        if (recipe.Word(line, 0) != "psi")
            recipe.Fail(line, "expected psi");
        const std::string path = data + "/" + recipe.DataPath(line, 1) + ".psi";
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        datatools::OutputFile::Write(path, datagen::EncodeParticles(recipe, line));
    }
}

void AssembleManifest(const std::string& templatePath, const std::string& out, const std::string& fragments)
{
    // Binary mode hands over the template's bytes unchanged; the assembler copes with a \r before
    // the line end.
    std::ifstream in(templatePath, std::ios::binary);
    if (!in)
        throw datatools::RecipeError(templatePath + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    // Assemble finishes before Write is entered, so a missing fragment throws before the output is
    // touched.
    datatools::OutputFile::Write(out,
                                 datagen::ManifestAssembler::Assemble(text.str(), templatePath, fragments));
}

} // namespace

// Returns 2 for a wrong call, 1 when the work threw an exception and 0 otherwise.
int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    // The count of 5 is the program, the mode and three arguments. A sixth, the face folder, is
    // accepted for images only.
    if ((argc != 5 && !(argc == 6 && mode == "images")) ||
        (mode != "images" && mode != "manifest" && mode != "particles"))
    {
        std::fprintf(stderr, "usage: datagen images RECIPE DATA_FOLDER FRAGMENT_FOLDER [FACE_FOLDER]\n"
                             "       datagen manifest TEMPLATE OUT FRAGMENT_FOLDER\n"
                             "       datagen particles RECIPE DATA_FOLDER FRAGMENT_FOLDER\n");
        return 2;
    }
    try
    {
        // Without a face folder the empty string makes a text step fail in StepPainter, while the
        // other steps paint as usual.
        if (mode == "images")
            PaintImages(argv[2], argv[3], argv[4], argc == 6 ? argv[5] : "");
        else if (mode == "particles")
            WriteParticles(argv[2], argv[3]);
        else
            AssembleManifest(argv[2], argv[3], argv[4]);
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "datagen: %s\n", e.what());
        return 1;
    }
    return 0;
}
