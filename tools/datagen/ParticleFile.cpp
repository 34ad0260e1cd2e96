/*
 * Encodes one recipe line as a fixed sequence of little-endian 32-bit fields. EncodeParticles
 * checks the options and appends the fields to a Bytes buffer in file order, and Numbers supplies
 * the options that hold several values. No field is tagged, so its place alone gives it meaning:
 * settings without an option must still be written as zeros, or all that follows shifts.
 */
#include "ParticleFile.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <vector>

namespace datagen
{
namespace
{

constexpr uint32_t kNormalBlend = 1u << 17;

class Bytes
{
public:
    // Shifting the value out low byte first gives the same file whatever the byte order of the
    // machine.
    void U32(uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            text_.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
    void F32(double value)
    {
        // Narrows to float first, then copies the bits: 1.0 becomes 0x3F800000 and is written as
        // 00 00 80 3F.
        const auto narrow = static_cast<float>(value);
        uint32_t bits = 0;
        std::memcpy(&bits, &narrow, sizeof bits);
        U32(bits);
    }
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

// The comma-separated numbers of an option, exactly count of them; zeros when it is missing.
std::vector<double> Numbers(const datatools::RecipeFile& recipe, const datatools::RecipeLine& line,
                            const std::string& key, size_t count)
{
    std::vector<double> values(count, 0.0);
    if (!recipe.HasOption(line, key))
        return values;
    std::istringstream words(recipe.Option(line, key, ""));
    std::string word;
    size_t index = 0;
    while (std::getline(words, word, ','))
    {
        // The index is tested first, so a surplus number fails before values is indexed past its
        // end.
        if (index >= count || !datatools::RecipeFile::ParseNumber(word, &values[index]))
            recipe.Fail(line, key + " wants " + std::to_string(count) + " numbers");
        ++index;
    }
    if (index != count)
        recipe.Fail(line, key + " wants " + std::to_string(count) + " numbers");
    return values;
}

} // namespace

std::string EncodeParticles(const datatools::RecipeFile& recipe, const datatools::RecipeLine& line)
{
    recipe.AllowOptions(line, {"emission", "lifetime", "life", "direction", "spread", "speed", "gravity",
                               "size", "color_start", "color_end", "blend"});
    const std::string blend = recipe.Option(line, "blend", "add");
    if (blend != "add" && blend != "normal")
        recipe.Fail(line, "blend is add or normal");
    Bytes out;
    out.U32(blend == "normal" ? kNormalBlend : 0);
    // A fractional emission is cut down, 12.7 to 12.
    out.U32(static_cast<uint32_t>(recipe.NumberOption(line, "emission", 0, 0, 10000)));
    out.F32(recipe.NumberOption(line, "lifetime", 0, -1, 3600));
    for (double value : Numbers(recipe, line, "life", 2))
        out.F32(value);
    out.F32(recipe.NumberOption(line, "direction", 0, -10, 10));
    out.F32(recipe.NumberOption(line, "spread", 0, 0, 10));
    out.U32(0); // not relative
    for (double value : Numbers(recipe, line, "speed", 2))
        out.F32(value);
    for (double value : Numbers(recipe, line, "gravity", 2))
        out.F32(value);
    // These zeros fill bytes 48 to 63, so that the sizes start at 64.
    for (int unused = 0; unused < 4; ++unused) // radial and tangential accelerations
        out.F32(0);
    const std::vector<double> size = Numbers(recipe, line, "size", 2);
    out.F32(size[0]);
    out.F32(size[1]);
    for (int unused = 0; unused < 4; ++unused) // size variation, spin
        out.F32(0);
    for (const char* key : {"color_start", "color_end"})
        for (double value : Numbers(recipe, line, key, 4))
            out.F32(value);
    // The last two floats bring the 120 bytes so far to 128.
    out.F32(0); // colour and alpha variation
    out.F32(0);
    return out.Text();
}

} // namespace datagen
