/*
 * Looks up the installed file for a face name. Find translates the name through the table and asks
 * Match for that family, then for the fallback family with a warning set, and returns an empty
 * file when both fail. The library is started by one process-wide object, whose lock Find holds
 * for the whole search.
 */
#include "zest/font/SystemFaceMatch.h"

#include "zest/util/StringUtil.h"

#include <fontconfig/fontconfig.h>
#include <mutex>

namespace Zest
{

namespace
{

const char* const kFallbackFamily = "DejaVu Sans";

// The Windows faces the game asks for and the free faces that stand in for them.
struct FaceMapping
{
    const char* face;
    const char* family;
};
// Keys must be in capitals, because MappedFamily compares them with the upper-cased face name.
constexpr FaceMapping kFaceMap[] = {
    {"ARIAL UNICODE MS", "DejaVu Sans"},
    {"ARIAL", "DejaVu Sans"},
    {"TAHOMA", "DejaVu Sans"},
    {"VERDANA", "DejaVu Sans"},
    {"SANSSERIF", "DejaVu Sans"},
    {"MS SANS SERIF", "DejaVu Sans"},
    {"TIMES NEW ROMAN", "DejaVu Serif"},
    {"SERIF", "DejaVu Serif"},
    {"COURIER NEW", "DejaVu Sans Mono"},
    {"MONOSPACED", "DejaVu Sans Mono"},
    {"LUCIDA CONSOLE", "DejaVu Sans Mono"},
};

// fontconfig started once for the process and shut down at its end, used under one lock.
struct Fontconfig
{
    Fontconfig() : started(FcInit() == FcTrue) {}
    ~Fontconfig()
    {
        if (started)
            FcFini();
    }
    bool started;
    std::mutex lock;
};

Fontconfig& TheFontconfig()
{
    // Built at the first call, which C++ makes thread-safe for a local static, and destroyed at
    // exit.
    static Fontconfig fontconfig;
    return fontconfig;
}

// The best installed match for the family, with the family fontconfig actually chose.
bool Match(const std::string& family, bool bold, bool italic, SystemFaceMatch::Result& result)
{
    FcConfig* config = FcConfigGetCurrent();
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Both substitutions fill in the pattern and have to run before FcFontMatch.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult outcome = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &outcome);
    FcPatternDestroy(pattern);
    if (!match)
        return false;
    FcChar8* file = nullptr;
    FcChar8* matched = nullptr;
    int index = 0;
    bool ok = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
              FcPatternGetString(match, FC_FAMILY, 0, &matched) == FcResultMatch;
    if (ok)
    {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        // The strings belong to the match, so they are copied before it is destroyed below.
        result.mFile = reinterpret_cast<const char*>(file);
        result.mFamily = reinterpret_cast<const char*>(matched);
        result.mIndex = index;
        // fontconfig always answers something; only the asked family counts as found.
        ok = StringToUpper(result.mFamily) == StringToUpper(family);
    }
    FcPatternDestroy(match);
    // When another family was chosen, result already holds that family's file although this
    // returns false; Find overwrites or resets it.
    return ok;
}

} // namespace

std::string SystemFaceMatch::MappedFamily(const std::string& face)
{
    const std::string upper = StringToUpper(face);
    for (const FaceMapping& mapping : kFaceMap)
        if (upper == mapping.face)
            return mapping.family;
    return face;
}

SystemFaceMatch::Result SystemFaceMatch::Find(const std::string& face, bool bold, bool italic)
{
    Fontconfig& fontconfig = TheFontconfig();
    std::lock_guard guard(fontconfig.lock);
    Result result;
    if (!fontconfig.started)
    {
        result.mWarning = "Font \"" + face + "\": fontconfig did not start";
        return result;
    }
    // A mapped name is not a fallback: "Arial" becomes "DejaVu Sans" and, if that is installed,
    // returns without a warning.
    const std::string family = MappedFamily(face);
    if (Match(family, bold, italic, result))
        return result;
    // Set before the second Match, which writes the file, family and index and leaves the warning
    // alone.
    result.mWarning = "Font \"" + face + "\" is not installed; using " + kFallbackFamily;
    if (Match(kFallbackFamily, bold, italic, result))
        return result;
    // Clears whatever a failed Match left behind, so that an empty mFile reliably means no face.
    result = Result();
    result.mWarning = "Font \"" + face + "\" is not installed and neither is " + kFallbackFamily;
    return result;
}

} // namespace Zest
