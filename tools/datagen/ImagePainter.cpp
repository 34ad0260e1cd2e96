#include "ImagePainter.h"

#include "Canvas.h"

#include <set>

namespace datagen
{

namespace
{

bool ParseHex(const std::string& text, Rgba* color)
{
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        return false;
    uint32_t value = 0;
    for (size_t i = 1; i < text.size(); ++i)
    {
        const char c = text[i];
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0)
            return false;
        value = value << 4 | static_cast<uint32_t>(digit);
    }
    if (text.size() == 7)
        value = value << 8 | 0xFF;
    *color = Rgba{(value >> 24 & 0xFF) / 255.0, (value >> 16 & 0xFF) / 255.0, (value >> 8 & 0xFF) / 255.0,
                  (value & 0xFF) / 255.0};
    return true;
}

} // namespace

ImagePainter::ImagePainter(const datatools::RecipeFile& recipe) : recipe_(recipe)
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
        if (!paths.insert(spec.path).second || !ids.insert(spec.id).second)
            recipe.Fail(line, "image \"" + spec.path + "\" or its id \"" + spec.id + "\" is named twice");
        images_.push_back(spec);
    }
}

void ImagePainter::PaintStep(Canvas& canvas, const datatools::RecipeLine& step, double progress) const
{
    const auto& r = recipe_;
    const std::string& op = r.Word(step, 0);
    auto color = [&](size_t index)
    {
        Rgba c;
        if (!ParseHex(r.Word(step, index), &c))
            r.Fail(step, "\"" + r.Word(step, index) + "\" is no colour (#RRGGBB or #RRGGBBAA)");
        return c;
    };
    auto coordinate = [&](size_t index) { return r.Number(step, index, -4096, 4096); };
    auto length = [&](size_t index) { return r.Number(step, index, 0, 4096); };
    auto arguments = [&](size_t count)
    {
        if (r.Count(step) != count + 1)
            r.Fail(step, op + " takes " + std::to_string(count) + " values");
    };

    if (op == "fill")
    {
        r.AllowOptions(step, {});
        arguments(1);
        canvas.Fill(color(1));
    }
    else if (op == "gradient")
    {
        r.AllowOptions(step, {"x", "y", "w", "h", "dir"});
        arguments(2);
        const std::string dir = r.Option(step, "dir", "v");
        if (dir != "v" && dir != "h")
            r.Fail(step, "dir is v or h");
        canvas.Gradient(static_cast<int>(r.NumberOption(step, "x", 0, -4096, 4096)),
                        static_cast<int>(r.NumberOption(step, "y", 0, -4096, 4096)),
                        static_cast<int>(r.NumberOption(step, "w", canvas.Width(), 0, 4096)),
                        static_cast<int>(r.NumberOption(step, "h", canvas.Height(), 0, 4096)), color(1),
                        color(2), dir == "v");
    }
    else if (op == "rect" || op == "bar")
    {
        r.AllowOptions(step, {"radius"});
        arguments(5);
        const double w = length(3) * (op == "bar" ? progress : 1.0);
        if (w > 0)
            canvas.RoundedRect(coordinate(1), coordinate(2), w, length(4),
                               r.NumberOption(step, "radius", 0, 0, 2048), color(5));
    }
    else if (op == "ellipse")
    {
        r.AllowOptions(step, {});
        arguments(5);
        canvas.Ellipse(coordinate(1), coordinate(2), r.Number(step, 3, 0.1, 4096),
                       r.Number(step, 4, 0.1, 4096), color(5));
    }
    else if (op == "poly")
    {
        r.AllowOptions(step, {});
        std::vector<std::array<double, 2>> points;
        for (size_t i = 2; i < r.Count(step); ++i)
        {
            const std::string& word = r.Word(step, i);
            const size_t comma = word.find(',');
            double x = 0, y = 0;
            if (comma == std::string::npos ||
                !datatools::RecipeFile::ParseNumber(word.substr(0, comma), &x) ||
                !datatools::RecipeFile::ParseNumber(word.substr(comma + 1), &y))
                r.Fail(step, "\"" + word + "\" is no point X,Y");
            points.push_back({x, y});
        }
        if (points.size() < 3)
            r.Fail(step, "a polygon needs three points at least");
        canvas.Polygon(points, color(1));
    }
    else if (op == "outline")
    {
        r.AllowOptions(step, {"width"});
        arguments(1);
        canvas.Outline(color(1), static_cast<int>(r.NumberOption(step, "width", 1, 1, 16)));
    }
    else if (op == "shadow")
    {
        r.AllowOptions(step, {"blur"});
        arguments(3);
        canvas.Shadow(color(1), r.Integer(step, 2, -64, 64), r.Integer(step, 3, -64, 64),
                      static_cast<int>(r.NumberOption(step, "blur", 0, 0, 16)));
    }
    else if (op == "noise")
    {
        r.AllowOptions(step, {"seed"});
        arguments(1);
        canvas.Noise(r.Number(step, 1, 0, 1),
                     static_cast<uint32_t>(r.NumberOption(step, "seed", 1, 0, 4294967295.0)));
    }
    else
        r.Fail(step, "unknown step \"" + op + "\"");
}

std::unique_ptr<ImageLib::Image> ImagePainter::Paint(const ImageSpec& spec) const
{
    auto strip = std::make_unique<ImageLib::Image>(spec.width * spec.frames, spec.height);
    for (int frame = 0; frame < spec.frames; ++frame)
    {
        Canvas canvas(spec.width, spec.height);
        const double progress = spec.frames > 1 ? static_cast<double>(frame) / (spec.frames - 1) : 1.0;
        for (const datatools::RecipeLine* step : spec.steps)
            PaintStep(canvas, *step, progress);
        canvas.CopyTo(*strip, frame * spec.width, 0);
    }
    return strip;
}

} // namespace datagen
