/*
 * Builds the list of sounds from a parsed recipe in one pass, keeping the recipe's order. A sound
 * line opens a new entry, and the voice lines after it join the latest one, so the order of lines
 * carries meaning. The ranges checked here are also what the synthesis relies on, since it divides
 * by some of these values. The first fault throws, so a caller gets a complete list or none.
 */
#include "SoundRecipe.h"

#include <map>
#include <set>

namespace sfxgen
{

std::vector<SoundSpec> ReadSounds(const datatools::RecipeFile& recipe)
{
    static const std::map<std::string, synth::Wave> waves = {{"sine", synth::Wave::Sine},
                                                             {"square", synth::Wave::Square},
                                                             {"triangle", synth::Wave::Triangle},
                                                             {"saw", synth::Wave::Saw},
                                                             {"noise", synth::Wave::Noise}};
    std::vector<SoundSpec> sounds;
    std::set<std::string> names;
    for (const datatools::RecipeLine& line : recipe.Lines())
    {
        const std::string& kind = recipe.Word(line, 0);
        if (kind == "sound")
        {
            recipe.AllowOptions(line, {"volume"});
            SoundSpec sound;
            sound.name = recipe.DataPath(line, 1);
            sound.group = recipe.Group(line, 2);
            sound.volume = recipe.NumberOption(line, "volume", 1, 0, 1);
            // insert reports false in second when the name is already in the set.
            if (!names.insert(sound.name).second)
                recipe.Fail(line, "sound \"" + sound.name + "\" is named twice");
            sounds.push_back(sound);
        }
        else if (kind == "voice")
        {
            // sounds.back() below needs at least one sound.
            if (sounds.empty())
                recipe.Fail(line, "a voice before any sound");
            recipe.AllowOptions(line, {"start", "freq", "to", "attack", "decay", "level", "lowpass",
                                       "highpass", "vibrato", "seed"});
            const auto wave = waves.find(recipe.Word(line, 1));
            if (wave == waves.end())
                recipe.Fail(line, "unknown wave \"" + recipe.Word(line, 1) + "\"");
            Voice v;
            v.wave = wave->second;
            v.start = recipe.NumberOption(line, "start", 0, 0, 5);
            v.freq = recipe.NumberOption(line, "freq", 440, 20, 10000);
            // Reads v.freq, so freq must be set first; without "to" the pitch stays level. The
            // lower bound of 20 keeps the ratio to / freq positive for the slide.
            v.to = recipe.NumberOption(line, "to", v.freq, 20, 10000);
            v.attack = recipe.NumberOption(line, "attack", 0.002, 0, 5);
            // The minimum of 0.001 keeps the decay, and with it the voice's duration, above zero;
            // both are divisors in SoundSynth::Render.
            v.decay = recipe.NumberOption(line, "decay", 0.1, 0.001, 5);
            v.level = recipe.NumberOption(line, "level", 0.5, 0, 1);
            v.lowpass = recipe.NumberOption(line, "lowpass", 0, 0, 20000);
            v.highpass = recipe.NumberOption(line, "highpass", 0, 0, 20000);
            v.vibrato = recipe.NumberOption(line, "vibrato", 0, 0, 12);
            // The upper bound is the largest uint32_t, which a double holds exactly, so the cast
            // fits; a fraction is cut off.
            v.seed = static_cast<uint32_t>(recipe.NumberOption(line, "seed", 1, 0, 4294967295.0));
            sounds.back().voices.push_back(v);
        }
        else
            recipe.Fail(line, "unknown item \"" + kind + "\" (sound or voice)");
    }
    // A sound is known to lack voices only once the lines after it are read. SoundSpec keeps no
    // line number, so the message names the sound instead.
    for (const SoundSpec& sound : sounds)
        if (sound.voices.empty())
            throw datatools::RecipeError(recipe.Path() + ": sound \"" + sound.name + "\" has no voice");
    return sounds;
}

} // namespace sfxgen
