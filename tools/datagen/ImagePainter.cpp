/*
 * Turns recipe lines into picture specs once, at construction, and paints each spec on demand into
 * a strip of frames. The constructor checks the header lines and hangs the lines after each one on
 * the latest spec, while the words of a step are checked by StepPainter when Paint runs. Specs
 * point into the recipe and steps_ refers to it, so the recipe must outlive the painter.
 */
#include "ImagePainter.h"

#include "Canvas.h"

#include <set>

namespace datagen
{

ImagePainter::ImagePainter(const datatools::RecipeFile& recipe, std::string faceFolder)
    : steps_(recipe, std::move(faceFolder))
{
    std::set<std::string> paths, ids;
    for (const datatools::RecipeLine& line : recipe.Lines())
    {
        if (recipe.Word(line, 0) != "image")
        {
            if (images_.empty())
                recipe.Fail(line, "a painting step before any image");
            images_.back().steps.push_back(&line);
            continue;
        }
        recipe.AllowOptions(line, {"format", "id", "frames", "quality"});
        ImageSpec spec;
        spec.path = recipe.DataPath(line, 1);
        // "-": a picture the game reads by its path, listed in no group.
        if (recipe.Word(line, 2) != "-")
            spec.group = recipe.Group(line, 2);
        const std::string& size = recipe.Word(line, 3);
        double w = 0, h = 0;
        // For "64x32" x is 2, and "64" and "32" are parsed as numbers. Comparing each with its
        // cast value refuses a fraction such as 64.5.
        const size_t x = size.find('x');
        if (x == std::string::npos || !datatools::RecipeFile::ParseNumber(size.substr(0, x), &w) ||
            !datatools::RecipeFile::ParseNumber(size.substr(x + 1), &h) || w < 1 || h < 1 || w > 2048 ||
            h > 2048 || w != static_cast<int>(w) || h != static_cast<int>(h))
            recipe.Fail(line, "the size is WIDTHxHEIGHT, each from 1 to 2048");
        spec.width = static_cast<int>(w);
        spec.height = static_cast<int>(h);
        const std::string format = recipe.Option(line, "format", "png");
        if (format != "png" && format != "jpeg")
            recipe.Fail(line, "format is png or jpeg");
        spec.jpeg = format == "jpeg";
        spec.frames = static_cast<int>(recipe.NumberOption(line, "frames", 1, 1, 64));
        spec.quality = static_cast<int>(recipe.NumberOption(line, "quality", 90, 10, 100));
        spec.id = recipe.Option(line, "id", datatools::RecipeFile::LastName(spec.path));
        // A control's picture has its skin path as id.
        if (!datatools::RecipeFile::IsDataPath(spec.id))
            recipe.Fail(line, "\"" + spec.id + "\" is no data name or path of them");
        // The extension plays no part here, so a png and a jpeg cannot share a path. When two
        // paths yield the same default id, one of them needs an id option.
        if (!paths.insert(spec.path).second || !ids.insert(spec.id).second)
            recipe.Fail(line, "image \"" + spec.path + "\" or its id \"" + spec.id + "\" is named twice");
        images_.push_back(spec);
    }
}

std::unique_ptr<ImageLib::Image> ImagePainter::Paint(const ImageSpec& spec) const
{
    auto strip = std::make_unique<ImageLib::Image>(spec.width * spec.frames, spec.height);
    for (int frame = 0; frame < spec.frames; ++frame)
    {
        Canvas canvas(spec.width, spec.height);
        // Five frames give 0, 0.25, 0.5, 0.75 and 1. A single frame gets 1, which draws its bars
        // in full and avoids a division by zero.
        const double progress = spec.frames > 1 ? static_cast<double>(frame) / (spec.frames - 1) : 1.0;
        for (const datatools::RecipeLine* step : spec.steps)
            steps_.Paint(canvas, *step, progress);
        canvas.CopyTo(*strip, frame * spec.width, 0);
    }
    return strip;
}

} // namespace datagen
