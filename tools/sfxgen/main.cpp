// sfxgen RECIPE OUT_FOLDER FRAGMENT_FOLDER
// Synthesises the sound effects of the recipe into 16-bit PCM WAV files, OUT_FOLDER/NAME.wav,
// and lists them for the manifest in FRAGMENT_FOLDER/sounds_GROUP.xml.
#include "OutputFile.h"
#include "SoundRecipe.h"
#include "SoundSynth.h"
#include "WavWriter.h"

#include <cstdio>
#include <exception>
#include <map>

// Returns 2 for wrong usage, 1 for any exception, 0 on success. The fragments are written only
// after every WAV file, so a failed sound leaves them untouched.
int main(int argc, char** argv)
{
    if (argc != 4)
    {
        std::fprintf(stderr, "usage: sfxgen RECIPE OUT_FOLDER FRAGMENT_FOLDER\n");
        return 2;
    }
    try
    {
        const std::string out = argv[2];
        std::map<std::string, std::string> fragments;
        // The whole recipe is read and checked before the loop writes its first file.
        for (const sfxgen::SoundSpec& sound : sfxgen::ReadSounds(datatools::RecipeFile::Read(argv[1])))
        {
            datatools::OutputFile::Write(out + "/" + sound.name + ".wav",
                                         sfxgen::WavWriter::Bytes(sfxgen::SoundSynth::Render(sound), 1,
                                                                  sfxgen::SoundSynth::kSampleRate));
            // A sound "ui/click" gets the id "click" and the path "sounds/ui/click". DataPath
            // admits only lower-case letters, digits, "_" and "/", so the text needs no XML
            // escaping.
            fragments[sound.group] += "    <Sound id=\"" + datatools::RecipeFile::LastName(sound.name) +
                                      "\" path=\"sounds/" + sound.name + "\"/>\n";
        }
        for (const auto& [group, lines] : fragments)
            datatools::OutputFile::Write(datatools::RecipeFile::FragmentPath(argv[3], "sounds", group),
                                         lines);
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "sfxgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
