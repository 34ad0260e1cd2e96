/*
 * Walks the recipe line by line, writing a font's image and descriptor as soon as its description
 * is complete and collecting manifest lines per group for the end. A face font is complete on its
 * own line, but an icon font stays open while glyph and step lines follow, and is written when
 * another item or the end of the recipe closes it. Both kinds meet in the same writing step. Ids
 * of fonts and aliases share one set, and an alias can refer only to a font already declared.
 */
#include "FontSetBuilder.h"

#include "FontDescriptor.h"
#include "FontFace.h"
#include "IconFont.h"
#include "OutputFile.h"
#include "zest/imagefile/PngCodec.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>

namespace fontgen
{

namespace
{

// A later screen's font id: printable, without blanks, quotes or markup, never ending in "/".
bool IsFontId(const std::string& id)
{
    // The id is put unescaped between double quotes in the XML manifest, so quotes and markup
    // characters would break the fragment.
    return !id.empty() && id.back() != '/' &&
           std::all_of(id.begin(), id.end(),
                       [](char c)
                       { return c > ' ' && c < 127 && c != '"' && c != '<' && c != '>' && c != '&'; });
}

} // namespace

FontSetBuilder::FontSetBuilder(std::string faceFolder, std::string outFolder, std::string fragmentFolder)
    : faceFolder_(std::move(faceFolder)), outFolder_(std::move(outFolder)),
      fragmentFolder_(std::move(fragmentFolder))
{
}

// Renders the whole character set first, because the packer needs all sizes before it can place
// one glyph. codes, bitmaps, sizes and placed share one index throughout.
void FontSetBuilder::BuildFont(const std::string& name, const std::string& facePath, int pixels, bool shadow)
{
    const FontFace face(facePath, pixels);
    std::vector<uint32_t> codes;
    for (uint32_t code = 32; code <= 255; ++code)
        if (InSet(code))
            codes.push_back(code);

    std::vector<GlyphBitmap> bitmaps;
    std::vector<AtlasRect> sizes;
    for (const uint32_t code : codes)
    {
        bitmaps.push_back(face.Render(code));
        sizes.push_back(AtlasRect{0, 0, bitmaps.back().width, bitmaps.back().height});
    }
    // One pixel of gap keeps neighbouring glyphs apart in the atlas.
    AtlasPacker packer(1);
    const std::vector<AtlasRect> placed = packer.Pack(sizes);

    // White glyphs, coverage in alpha: the font's colour multiplies them.
    ImageLib::Image atlas(packer.Width(), packer.Height());
    FontDescriptor descriptor;
    for (size_t i = 0; i < codes.size(); ++i)
    {
        const GlyphBitmap& b = bitmaps[i];
        const AtlasRect& r = placed[i];
        // Coverage 128 becomes 0x80FFFFFF. A glyph without pixels, such as the space, copies
        // nothing here but still gets its descriptor entry for the advance.
        for (int y = 0; y < b.height; ++y)
            for (int x = 0; x < b.width; ++x)
                atlas.GetBits()[static_cast<size_t>(r.y + y) * atlas.mWidth + r.x + x] =
                    uint32_t(b.coverage[static_cast<size_t>(y) * b.width + x]) << 24 | 0xFFFFFFu;
        // The vertical offset counts down from the ascent line: with an ascent of 14 and a glyph
        // top of 10, the glyph starts 4 rows below it.
        descriptor.glyphs.push_back(DescriptorGlyph{codes[i], r, b.advance, b.left, face.Ascent() - b.top});
    }
    // Tries every ordered pair: 191 codes make 36481 lookups, and only those with an adjustment
    // are kept.
    if (face.HasKerning())
        for (const uint32_t left : codes)
            for (const uint32_t right : codes)
                if (const int k = face.Kerning(left, right); k != 0)
                    descriptor.kerning.push_back(KerningPair{left, right, k});

    descriptor.pointSizeComment = "Made by fontgen from " +
                                  std::filesystem::path(facePath).filename().string() + " at " +
                                  std::to_string(pixels) + " pixels.";
    descriptor.imageFile = name + ".png";
    descriptor.pointSize = pixels;
    descriptor.ascent = face.Ascent();
    // What the face's line height adds beyond ascent and descent: a height of 19 with 14 and 4
    // leaves 1.
    descriptor.lineSpacingOffset = face.LineHeight() - face.Ascent() - face.Descent();
    descriptor.shadow = shadow;
    WriteFont(name, atlas, descriptor);
}

void FontSetBuilder::WriteFont(const std::string& name, const ImageLib::Image& atlas,
                               const FontDescriptor& descriptor) const
{
    // The image is saved under its temporary name and committed only after the save succeeded. The
    // descriptor is written last, when the image it names is in place.
    const std::string png = outFolder_ + "/" + name + ".png";
    std::filesystem::create_directories(outFolder_);
    if (!ImageLib::SavePNG(datatools::OutputFile::TemporaryFor(png), atlas))
        throw datatools::RecipeError(png + ": cannot be written");
    datatools::OutputFile::Commit(datatools::OutputFile::TemporaryFor(png), png);
    datatools::OutputFile::Write(outFolder_ + "/" + name + ".txt", descriptor.Text());
}

// Files of earlier fonts may already be written when a later line fails, but the manifest
// fragments are written only after the whole recipe was read.
void FontSetBuilder::Build(const datatools::RecipeFile& recipe)
{
    std::map<std::string, std::string> groupOf;        // font name -> group
    std::map<std::string, std::string> fonts, aliases; // group -> manifest lines
    std::set<std::string> ids;
    std::unique_ptr<IconFont> icons; // the icon font whose glyphs are being read
    // Closes the open icon font, if there is one, by painting and writing it. The reset makes a
    // second call do nothing.
    auto finishIcons = [&]
    {
        if (!icons)
            return;
        const IconFont::Rendered rendered = icons->Render(recipe, faceFolder_);
        WriteFont(icons->Name(), *rendered.atlas, rendered.descriptor);
        icons.reset();
    };
    auto declare = [&](const datatools::RecipeLine& line, const std::string& name, const std::string& group)
    {
        // insert reports false for a name already taken, be it by a font or by an alias.
        if (!ids.insert(name).second)
            recipe.Fail(line, "font \"" + name + "\" is named twice");
        // Only fonts enter groupOf, so an alias of an alias is refused below.
        groupOf[name] = group;
        fonts[group] += "    <Font id=\"" + name + "\" path=\"fonts/" + name + ".txt\"/>\n";
    };
    for (const datatools::RecipeLine& line : recipe.Lines())
    {
        const std::string& kind = recipe.Word(line, 0);
        if (kind == "glyph")
        {
            // Any font or alias line closes the icon font, so a glyph line must follow its icons
            // line with only glyphs and steps between.
            if (!icons)
                recipe.Fail(line, "a glyph outside an icon font");
            icons->AddGlyph(recipe, line);
            continue;
        }
        // Inside an icon font's glyph every other line is a painting step.
        if (kind != "font" && kind != "alias" && kind != "icons" && icons && icons->AddStep(line))
            continue;
        // Reached by a line that starts a new item, and by a stray line when no icon glyph is
        // open. An icon font still without a glyph fails here, in its rendering.
        finishIcons();
        if (kind == "font")
        {
            recipe.AllowOptions(line, {"shadow"});
            const std::string& name = recipe.Name(line, 1);
            const std::string& faceFile = recipe.Word(line, 2);
            const int pixels = recipe.Integer(line, 3, 6, 96);
            const std::string& group = recipe.Group(line, 4);
            if (faceFile.find('/') != std::string::npos)
                recipe.Fail(line, "the face is a file name of the face folder, not a path");
            // Declared before building, so a repeated name fails before the earlier font's files
            // would be overwritten.
            declare(line, name, group);
            const bool shadow = recipe.NumberOption(line, "shadow", 0, 0, 1) != 0;
            BuildFont(name, faceFolder_ + "/" + faceFile, pixels, shadow);
        }
        else if (kind == "icons")
        {
            recipe.AllowOptions(line, {});
            const std::string& name = recipe.Name(line, 1);
            const int pixels = recipe.Integer(line, 2, 6, 256);
            declare(line, name, recipe.Group(line, 3));
            // Left open: the lines that follow supply its glyphs.
            icons = std::make_unique<IconFont>(name, pixels);
        }
        else if (kind == "alias")
        {
            recipe.AllowOptions(line, {});
            const std::string& id = recipe.Word(line, 1);
            const std::string& target = recipe.Word(line, 2);
            if (!IsFontId(id))
                recipe.Fail(line, "\"" + id + "\" is no font id");
            const auto it = groupOf.find(target);
            // A reference resolves only to a font loaded before it, so it must come after it.
            if (it == groupOf.end())
                recipe.Fail(line, "alias \"" + id + "\" names no font above it: \"" + target + "\"");
            if (!ids.insert(id).second)
                recipe.Fail(line, "font id \"" + id + "\" is named twice");
            // The alias goes into its target's group, whatever group the lines around it use, so
            // both end up in the same fragment.
            aliases[it->second] += "    <Font id=\"" + id + "\" path=\"!ref:" + target + "\"/>\n";
        }
        else
            recipe.Fail(line, "unknown item \"" + kind + "\" (font, icons, glyph or alias)");
    }
    // An icon font at the end of the recipe has no later item to close it.
    finishIcons();
    // Going through fonts alone reaches every alias too, since an alias's group is that of a
    // declared font. A group without aliases gets an empty string from the map.
    for (const auto& [group, lines] : fonts)
        datatools::OutputFile::Write(datatools::RecipeFile::FragmentPath(fragmentFolder_, "fonts", group),
                                     lines + aliases[group]);
}

} // namespace fontgen
