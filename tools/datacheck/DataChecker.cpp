/*
 * Checks a folder of game data and gathers what is wrong as a list of messages instead of stopping
 * at the first. Check runs the steps in a fixed order, as later ones read what earlier ones
 * stored: decoding the loose files fills the picture sizes, reading the manifests fills the ids,
 * paths and groups of resources, and the checks of required keys, fonts and layouts look them up.
 * The resource groups are also loaded by a headless application, and the archives, if asked for,
 * are compared byte for byte with the loose files.
 */
#include "DataChecker.h"

#include "DialogTextCheck.h"
#include "FileFontHost.h"
#include "GameDataCheck.h"
#include "GroupLoader.h"
#include "HeadlessApp.h"
#include "RequiredKeys.h"
#include "ShopLayoutCheck.h"
#include "SlotLayoutCheck.h"
#include "StoryTextCheck.h"
#include "XmlValues.h"
#include "zest/font/ImageFont.h"
#include "zest/imagefile/ImageLib.h"
#include "zest/pak/PakInterface.h"
#include "zest/sound/OggReader.h"
#include "zest/sound/WavReader.h"
#include "zest/util/StringUtil.h"
#include "zest/xml/XMLParser.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace datacheck
{

namespace
{

// A dot before the last slash belongs to a folder: "a.b/c" has no extension, "a/b.c.d" has ".d".
std::string Extension(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    return dot == std::string::npos || (slash != std::string::npos && dot < slash) ? "" : path.substr(dot);
}

std::string FileName(const std::string& path)
{
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, which takes the whole path.
    return path.substr(path.rfind('/') + 1);
}

// A file that can't be opened reads as empty, like one of no length. Binary mode keeps line ends
// as stored, which the play list check and the archive comparison need.
std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool IsLowerCase(const std::string& path)
{
    return std::none_of(path.begin(), path.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// The current folder for a scope: the loader reads the manifests' paths from it, as the game does.
class CurrentFolder
{
public:
    // The old folder is read before the change. The current folder belongs to the whole process,
    // so a scope like this affects every thread.
    explicit CurrentFolder(const std::filesystem::path& folder) : previous_(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    // A destructor must not throw, so a failure to go back is swallowed through the error code.
    ~CurrentFolder()
    {
        std::error_code ec;
        std::filesystem::current_path(previous_, ec);
    }
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    std::filesystem::path previous_;
};

// A fresh empty folder of this run, removed with its contents at the end of the scope.
class ScratchFolder
{
public:
    ScratchFolder()
        : path_(std::filesystem::temp_directory_path() /
                ("sunvale_datacheck_" + std::to_string(std::random_device()())))
    {
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace

// Reads nothing yet; Check does the work. The flag decides whether main.pak and xml.pak are
// compared too.
DataChecker::DataChecker(std::string root, bool checkArchives)
    : root_(std::move(root)), checkArchives_(checkArchives)
{
}

// Only records, so checking goes on. Void methods write "return Fault(...)" where they have
// nothing more to test.
void DataChecker::Fault(const std::string& file, const std::string& message)
{
    faults_.push_back(file + ": " + message);
}

// Gives the regular files below the folder as paths relative to the root, with forward slashes. A
// missing folder sets the error code and gives an empty list. Directory order is unspecified, so
// sorting is what keeps the messages in a steady order.
std::vector<std::string> DataChecker::Files(const std::string& folder) const
{
    std::vector<std::string> files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(Path(folder), ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file())
            files.push_back(std::filesystem::relative(it->path(), root_).generic_string());
    std::sort(files.begin(), files.end());
    return files;
}

void DataChecker::CheckXmlFile(const std::string& relative)
{
    const std::string bytes = ReadBytes(Path(relative));
    const bool bom = bytes.rfind("\xEF\xBB\xBF", 0) == 0;
    // Without a mark the reader takes bytes as ISO 8859-1, so only ASCII reads as written.
    if (!bom &&
        std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
        Fault(relative, "holds non-ASCII bytes without a UTF-8 byte-order mark");
    Zest::XMLParser parser;
    if (!parser.OpenFile(Path(relative)))
        return Fault(relative, "cannot be opened");
    Zest::XMLElement e;
    // The loop ends at the end of the file as well as at an error; HasFailed tells the two apart
    // afterwards.
    while (parser.NextElement(e))
        for (const auto& [key, value] : e.Attributes)
            if (!value.empty() && (value.back() == L'/' || value.back() == L'\\'))
                Fault(relative, "line " + std::to_string(parser.GetLine()) + ": the value of " +
                                    Zest::WStringToString(key) +
                                    " ends in a separator, which ends the element");
    if (parser.HasFailed())
        Fault(relative, "line " + std::to_string(parser.GetLine()) +
                            ": XML error: " + Zest::WStringToString(parser.GetErrorText()));
}

// Sorts files by extension, compared in lower case: a ".PNG" gets the fault about its name but is
// not decoded. Kinds not listed here get the name test alone.
void DataChecker::CheckLooseFile(const std::string& relative)
{
    if (!IsLowerCase(relative))
        Fault(relative, "names the program reads are lower case");
    const std::string ext = Extension(relative);
    const std::string name = FileName(relative);
    const std::string path = Path(relative);
    if (ext == ".png" || ext == ".jpg")
    {
        const std::string stem = name.substr(0, name.size() - ext.size());
        // The image loader takes such a file for the alpha companion of another.
        if (!stem.empty() && (stem.front() == '_' || stem.back() == '_'))
            Fault(relative, "an image name beginning or ending with \"_\" is taken for an alpha companion");
        const std::unique_ptr<ImageLib::Image> image = ImageLib::LoadImageFile(path, false);
        if (!image)
            Fault(relative, "does not decode: " + ImageLib::GetLastError());
        // A picture that failed to decode is stored with no size, so PictureSize can pass over it
        // without decoding it again; a key that is absent means the file was not tried here.
        pictures_[relative] =
            image ? std::optional(std::pair(image->GetWidth(), image->GetHeight())) : std::nullopt;
    }
    else if (ext == ".wav" || ext == ".ogg")
    {
        // A reader can report a failure by its result or by an exception; either becomes a fault,
        // so one bad file doesn't end the run.
        try
        {
            const bool read = ext == ".wav"
                                  ? Zest::WavReader::Read(path).status == Zest::WavReader::Status::Loaded
                                  : Zest::OggReader::Read(path).has_value();
            if (!read)
                Fault(relative, "cannot be read");
        }
        catch (const std::exception& e)
        {
            Fault(relative, std::string("does not decode: ") + e.what());
        }
    }
    else if (ext == ".xml")
        CheckXmlFile(relative);
}

// With several matching elements the last one wins. An empty result makes Check skip the key and
// shop checks, and CheckManifests read the common manifest alone.
std::string DataChecker::ReadLanguage()
{
    Zest::XMLParser parser;
    std::string language;
    if (parser.OpenFile(Path("xml/language_id.xml")))
    {
        Zest::XMLElement e;
        while (parser.NextElement(e))
            if (e.Kind == Zest::XMLElement::Start && e.Value == L"language" && e.Attributes.count(L"lang"))
                language = Zest::WStringToString(e.Attributes[L"lang"]);
    }
    if (language.empty())
        Fault("xml/language_id.xml", "names no language (language/@lang)");
    return language;
}

std::optional<std::pair<int, int>> DataChecker::PictureSize(const std::string& path) const
{
    // The loader's readers in its order, the first that decodes wins; without the picture, its
    // alpha companion stands alone. Kinds the loose check does not decode are decoded here.
    const size_t slash = path.rfind('/');
    const std::string name = path.substr(slash + 1);
    // For "data/a/b" these are "data/a/b", "data/a/_b" and "data/a/b_", tried in that order.
    const std::string companions[] = {path, path.substr(0, slash + 1) + "_" + name, path + "_"};
    for (const std::string& candidate : companions)
        for (const char* ext : {".tga", ".jpg", ".gif", ".png", ".j2k", ".jp2"})
        {
            // The loader finds names whatever their case; loose names are lower case.
            std::string key = candidate + ext;
            // Only the key is lowered; the test on disk below uses the name as given.
            std::transform(key.begin(), key.end(), key.begin(),
                           [](char c)
                           { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
            // Three cases: a known size is the answer, a known failure moves on to the next
            // extension, and an unknown key is looked for on disk, as for a .gif or .tga.
            const auto known = pictures_.find(key);
            if (known != pictures_.end())
            {
                if (known->second)
                    return known->second;
                continue;
            }
            if (!std::filesystem::exists(Path(candidate + ext)))
                continue;
            if (const std::unique_ptr<ImageLib::Image> image =
                    ImageLib::LoadImageFile(Path(candidate + ext), false))
                return std::pair(image->GetWidth(), image->GetHeight());
        }
    return std::nullopt;
}

void DataChecker::CheckImage(const ManifestRecord& record)
{
    const std::string where = record.file + ": line " + std::to_string(record.line);
    // A path beginning with "!" is not looked up as a file. Indexing works on an empty path too:
    // it gives the null character.
    if (record.path[0] == '!')
        return;
    if (!Extension(record.path).empty())
        return Fault(where, "image path \"" + record.path + "\" has an extension; the loader finds the file");
    const std::optional<std::pair<int, int>> size = PictureSize(record.path);
    if (!size)
        return Fault(where, "image \"" + record.id + "\": no picture at \"" + record.path + "\"");
    // A missing attribute counts as 1. atoi gives 0 for text that is no number, and the test for
    // less than 1 comes first, so the remainder never divides by 0. A width of 120 passes with
    // cols 4 but fails with cols 7, as 120 % 7 is 1.
    for (const char* key : {"cols", "rows"})
    {
        const auto it = record.attributes.find(key);
        const int cells = it == record.attributes.end() ? 1 : std::atoi(it->second.c_str());
        const int extent = key[0] == 'c' ? size->first : size->second;
        if (cells < 1 || extent % cells != 0)
            Fault(where, "image \"" + record.id + "\": " + key + " does not divide the picture");
    }
}

// Tests presence only; the first of the three extensions that exists is enough.
void DataChecker::CheckSound(const ManifestRecord& record)
{
    const std::string where = record.file + ": line " + std::to_string(record.line);
    for (const char* ext : {".wav", ".ogg", ".au"})
        if (std::filesystem::exists(Path(record.path + ext)))
            return; // decoded with every loose file
    Fault(where, "sound \"" + record.id + "\": no sound file at \"" + record.path + "\"");
}

// fontsBefore holds the ids of the fonts that come before this one in its group, so a reference to
// a later font is a fault.
void DataChecker::CheckFont(const ManifestRecord& record, const std::vector<std::string>& fontsBefore)
{
    const std::string where = record.file + ": line " + std::to_string(record.line);
    if (record.path.rfind("!ref:", 0) == 0)
    {
        const std::string target = record.path.substr(5);
        if (std::find(fontsBefore.begin(), fontsBefore.end(), target) == fontsBefore.end())
            Fault(where, "font \"" + record.id + "\" refers to \"" + target +
                             "\", which no earlier font of group \"" + record.group + "\" declares");
        return;
    }
    if (record.path.rfind("!sys:", 0) == 0 || record.path[0] == '!')
        return;
    if (!std::filesystem::exists(Path(record.path)))
        return Fault(where, "font \"" + record.id + "\": no descriptor at \"" + record.path + "\"");
    // The font is given the host's address, so the host is declared first and destroyed last. What
    // it is told while the font is read lands in messages.
    FileFontHost host;
    Zest::ImageFont font(&host, Path(record.path));
    for (const std::string& message : host.messages)
        Fault(record.path, message);
    // Every printable character at once: an icon font holds only a few of them.
    std::wstring printable;
    for (wchar_t c = L'!'; c <= L'~'; ++c)
        printable += c;
    // Measured only when there are no messages, so that one broken font isn't reported twice.
    if (host.messages.empty() && font.StringWidth(printable) <= 0)
        Fault(record.path, "the font measures every character as empty");
}

// Relies on the font and image paths stored by CheckManifests. The layout checks get their
// measurements as functions, and an empty optional means that the font can't be measured here.
void DataChecker::CheckShops(const std::string& language)
{
    // Each font is read once, for both layouts; the host outlives the fonts it serves.
    FileFontHost host;
    std::map<std::string, std::unique_ptr<Zest::ImageFont>> fonts;
    const auto fontOf = [&](const std::string& id) -> Zest::ImageFont*
    {
        // A font that refers to another is that one; the manifest check names broken chains.
        std::string path = "!ref:" + id;
        // The id is given the prefix of a reference, so the first lookup and later ones share one
        // loop: "!ref:A" may lead to "!ref:B" and then to a file path. The hop limit ends a chain
        // that runs in a circle.
        for (int hops = 0; path.rfind("!ref:", 0) == 0; ++hops)
        {
            const auto it = fontPaths_.find(path.substr(5));
            if (it == fontPaths_.end() || hops > 8)
                return nullptr;
            path = it->second;
        }
        if (path.empty() || path[0] == '!' || !std::filesystem::exists(Path(path)))
            return nullptr;
        // A reference to the slot in the map: null at first, filled on the first use, and shared
        // by all ids that lead to this path.
        std::unique_ptr<Zest::ImageFont>& font = fonts[path];
        if (!font)
            font = std::make_unique<Zest::ImageFont>(&host, Path(path));
        return font.get();
    };
    const auto width = [&](const std::string& id, const std::wstring& text) -> std::optional<int>
    {
        Zest::ImageFont* font = fontOf(id);
        return font ? std::optional<int>(font->StringWidth(text)) : std::nullopt;
    };
    const auto lines = [&](const std::string& id) -> std::optional<std::pair<int, int>>
    {
        Zest::ImageFont* font = fontOf(id);
        return font ? std::optional(std::pair(font->GetHeight(), font->GetLineSpacingOffset()))
                    : std::nullopt;
    };
    const auto sink = [this](const std::string& file, const std::string& message) { Fault(file, message); };
    const auto image = [this](const std::string& id)
    {
        const auto it = imagePaths_.find(id);
        return it == imagePaths_.end() ? std::string() : it->second;
    };
    // Each check is a temporary that runs within its statement, so the locals that the functions
    // refer to are still alive.
    ShopLayoutCheck(
        root_, language, [this](const std::string& path) { return PictureSize(path); }, width, image, lines,
        sink)
        .Check();
    SlotLayoutCheck(root_, language, width, sink).Check();
    DialogTextCheck(
        root_, language, [this](const std::string& path) { return PictureSize(path); }, width, lines, sink)
        .Check();
}

void DataChecker::CheckPlaylist(const std::string& relative)
{
    const std::string text = ReadBytes(Path(relative));
    // getline splits at LF alone, so a CR would stay at the end of the line and become part of the
    // file name.
    if (text.find('\r') != std::string::npos)
        Fault(relative, "play lists end their lines with LF alone");
    std::istringstream in(text);
    std::string line;
    // Numbers start at 1. A blank line is a fault, but the LF that ends the last line adds no
    // further line.
    for (int number = 1; std::getline(in, line); ++number)
        if (line.empty() || !std::filesystem::exists(Path(line)))
            Fault(relative, "line " + std::to_string(number) + ": no music file \"" + line + "\"");
}

void DataChecker::CheckManifests(const std::string& language)
{
    std::vector<std::string> manifests{"xml/resource.xml"};
    if (!language.empty())
        manifests.push_back("xml/resource_" + language + ".xml");
    // One reader takes every manifest, so the groups and ids below are those of all of them
    // together.
    ManifestReader reader;
    for (const std::string& manifest : manifests)
        reader.Read(manifest, Path(manifest));
    for (const std::string& fault : reader.Faults())
        faults_.push_back(fault);
    for (const char* group : {"Loading", "Common"})
        if (!reader.Groups().count(group))
            Fault("xml/resource.xml", std::string("no resources in group \"") + group + "\"");
    // A screen that finds its group empty shows nothing of its own.
    for (const auto& [group, where] : reader.DeclaredGroups())
        if (!reader.Groups().count(group))
            Fault(where, "group \"" + group + "\" holds no resources");
    // Collects ids and paths of the whole set for the later checks. emplace keeps the first path
    // when an id comes twice.
    for (const ManifestRecord& record : reader.Records())
        if (record.kind == "Image")
        {
            imageIds_.insert(record.id);
            imagePaths_.emplace(record.id, record.path);
        }
        else if (record.kind == "Font")
        {
            fontIds_.insert(record.id);
            fontPaths_.emplace(record.id, record.path);
        }
    for (const auto& [group, indices] : reader.Groups())
    {
        groups_.insert(group);
        std::vector<std::string> fonts;
        // The order of the indices matters: the id of a font is added only after its own check, so
        // the fonts after it in the group may refer to it, while it can't refer to itself.
        for (const size_t i : indices)
        {
            const ManifestRecord& record = reader.Records()[i];
            if (record.kind == "Image")
                CheckImage(record);
            else if (record.kind == "Sound")
                CheckSound(record);
            else
            {
                CheckFont(record, fonts);
                fonts.push_back(record.id);
            }
        }
    }
    LoadGroups(manifests);
}

void DataChecker::LoadGroups(const std::vector<std::string>& manifests)
{
    // Made absolute before the current folder changes, as root_ may be relative to it.
    const std::filesystem::path root = std::filesystem::absolute(root_);
    // Declared outside the try block, so it is removed after the application, the loader and the
    // folder scopes inside are gone.
    const ScratchFolder scratch;
    std::string files = manifests.front();
    for (size_t i = 1; i < manifests.size(); ++i)
        files += " and " + manifests[i];
    try
    {
        // Started away from the data, so that no archive stands in for the loose files.
        std::unique_ptr<HeadlessApp> app;
        {
            const CurrentFolder inScratch(scratch.Path());
            app = std::make_unique<HeadlessApp>(scratch.Path().string());
            app->Init();
        }
        for (const std::string& error : app->fatalErrors)
            Fault("the headless application", error);
        const CurrentFolder inRoot(root);
        GroupLoader loader(app.get());
        // A refused manifest ends the loading; a group that fails below is reported and the others
        // are still tried.
        for (const std::string& manifest : manifests)
            if (!loader.ParseManifestFile(manifest))
                return Fault(manifest, "the resource loader refuses it: " + loader.GetErrorText());
        for (const std::string& group : loader.GroupIds())
            if (!loader.LoadGroup(group))
                faults_.push_back("group \"" + group + "\" of " + files +
                                  " does not load: " + loader.GetErrorText());
    }
    catch (const std::exception& e)
    {
        faults_.push_back("loading the groups of " + files + " failed: " + e.what());
    }
}

// The empty extension comes first, for paths that carry their own. "data/a/b" is met by
// data/a/b.png. A folder of that name doesn't count, as only regular files do.
bool DataChecker::DataFileExists(const std::string& path) const
{
    for (const char* ext : {"", ".png", ".jpg", ".wav", ".ogg", ".a3d"})
        if (std::filesystem::is_regular_file(Path(path + ext)))
            return true;
    return false;
}

// Needs the ids and groups stored by CheckManifests. First the keys that the program requires are
// looked up, then the values of the skin and the properties that name files, images or fonts are
// followed.
void DataChecker::CheckKeys(const std::string& language)
{
    const std::string textsFile = "xml/" + language + "/" + language + ".xml";
    const std::string skinFile = "xml/" + language + "/skin_" + language + ".xml";
    const std::string propertyFiles[] = {"xml/properties_" + language + ".xml", "xml/properties.xml"};
    const XmlValues texts = XmlValues::Read(Path(textsFile));
    const XmlValues skin = XmlValues::Read(Path(skinFile));
    std::vector<std::pair<std::string, XmlValues>> properties;
    for (const std::string& file : propertyFiles)
    {
        properties.emplace_back(file, XmlValues::Read(Path(file)));
        for (const std::string& element : properties.back().second.RepeatedElements())
            Fault(file, element + " repeats an element of the same path, which the reader drops; "
                                  "repeated elements end their name in \".\"");
    }
    auto inProperties = [&](const std::string& key)
    {
        return std::any_of(properties.begin(), properties.end(),
                           [&](const auto& file) { return file.second.Has(key); });
    };

    using S = RequiredKey::Source;
    for (const RequiredKey& required : RequiredKeys())
    {
        const std::string& key = required.key;
        switch (required.source)
        {
        case S::Text:
            if (!texts.Has(key))
                Fault(textsFile, "lacks the text \"" + key + "\"");
            break;
        case S::Skin:
            if (!skin.Has(key))
                Fault(skinFile, "lacks the value \"" + key + "\"");
            break;
        case S::Property:
            if (!inProperties(key))
                Fault(propertyFiles[0], "neither property file holds \"" + key + "\"");
            break;
        case S::Group:
            if (!groups_.count(key))
                Fault("xml/resource.xml", "no resources in group \"" + key + "\"");
            break;
        case S::Image:
            if (!imageIds_.count(key))
                Fault("xml/resource.xml", "no image resource \"" + key + "\"");
            break;
        case S::Font:
            if (!fontIds_.count(key))
                Fault("xml/resource_" + language + ".xml", "no font resource \"" + key + "\"");
            break;
        case S::Picture:
            if (!DataFileExists(key))
                Fault(key, "the picture is missing");
            break;
        }
    }

    // The size is tested first, since the subtraction is unsigned and would wrap for a short text.
    auto endsWith = [](const std::string& text, const std::string& end)
    { return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0; };
    for (const auto& [key, value] : skin.Values())
        // A resource path is read either whole or below the data folder (Skin::resource_path).
        if (endsWith(key, "/@path") && !value.empty() && !DataFileExists(value) &&
            !DataFileExists("data/" + value))
            Fault(skinFile, key + " names \"" + value + "\", which is no file of the data");
    for (const auto& [file, values] : properties)
        for (const auto& [key, value] : values.Values())
        {
            // A ridge names its picture as an obstacle does: the image resource "root/obstacles/" + name.
            if (key.rfind("root/locations/", 0) == 0 && key.find("/farm/ridges/") != std::string::npos &&
                endsWith(key, "/@image"))
            {
                // A ridge value "stone" needs the image id "root/obstacles/stone". The continue
                // keeps the general test below from asking for a file named "stone".
                if (!imageIds_.count("root/obstacles/" + value))
                    Fault(file, key + " names the ridge picture \"root/obstacles/" + value +
                                    "\", which no manifest declares");
                continue;
            }
            // A prize names its picture inside the prize folder, a town's quest holder inside the
            // quests' folder; or an image resource of a manifest, as the progress glasses name their bars.
            const bool holder =
                key.rfind("root/locations/", 0) == 0 && key.find("/quest_holders/") != std::string::npos;
            // The folder depends on the key: the value "coin" becomes "data/prize_items/coin" for
            // a dropped item, "data/game/towns/quests/coin" for a quest holder, and stays "coin"
            // elsewhere.
            const std::string picture = key.rfind("root/dropped_items/", 0) == 0 ? "data/prize_items/" + value
                                        : holder ? "data/game/towns/quests/" + value
                                                 : value;
            // Either a file or an image id will do; the id is looked up by the bare value, without
            // the folder.
            if ((endsWith(key, "/@image") || endsWith(key, "/@back_image")) && !value.empty() &&
                !DataFileExists(picture) && !imageIds_.count(value))
                Fault(file, key + " names the picture \"" + picture + "\", which is missing");
            // The ending has no "/@" before it, so a name such as "title_font" matches as well as
            // "font".
            if (endsWith(key, "font") && !value.empty() && !fontIds_.count(value))
                Fault(file, key + " names the font \"" + value + "\", which no manifest declares");
        }
}

void DataChecker::CheckArchive(const std::string& archive, const std::string& folder)
{
    Zest::PakInterface pak;
    std::string error;
    if (!pak.AddPakFile(Path(archive), &error))
        return Fault(archive, error);
    const std::vector<std::string> files = Files(folder);
    size_t entries = 0;
    for (const auto& [key, entry] : pak.Entries())
        entries += entry.offset != 0; // the archive's own entry has none
    // The loop below goes over the loose files only, so a file that is in the archive alone shows
    // up just through this count.
    if (entries != files.size())
        Fault(archive, "holds " + std::to_string(entries) + " files, the folder " + folder + "/ " +
                           std::to_string(files.size()));
    for (const std::string& file : files)
    {
        if (!pak.IsInPak(file))
        {
            Fault(archive, "lacks " + file);
            continue;
        }
        Zest::PakFilePtr in = pak.FOpen(file, "rb");
        std::string packed;
        char buffer[4096];
        // A failed open leaves in null and packed empty, which the comparison then reports unless
        // the loose file is empty too.
        for (size_t n; in && (n = pak.FRead(buffer, 1, sizeof buffer, in.get())) > 0;)
            packed.append(buffer, n);
        if (in)
            pak.FClose(std::move(in));
        if (packed != ReadBytes(Path(file)))
            Fault(archive, file + " differs from the loose file");
    }
}

std::vector<std::string> DataChecker::Check()
{
    faults_.clear();
    imageIds_.clear();
    fontIds_.clear();
    groups_.clear();
    pictures_.clear();
    for (const char* folder : {"data", "xml"})
    {
        const std::vector<std::string> files = Files(folder);
        if (files.empty())
            Fault(folder, "no files");
        for (const std::string& file : files)
            CheckLooseFile(file);
    }
    const std::string language = ReadLanguage();
    CheckManifests(language);
    // Without a language the names of its files can't be formed, so these two are left out; the
    // checks after them still run.
    if (!language.empty())
    {
        CheckKeys(language);
        CheckShops(language);
    }
    const auto sink = [this](const std::string& file, const std::string& message) { Fault(file, message); };
    GameDataCheck(root_, sink).Check();
    StoryTextCheck(root_, sink).Check();
    if (!std::filesystem::exists(Path("data/music/menu_list.txt")))
        Fault("data/music/menu_list.txt", "the menu play list is missing");
    // "_list.txt" has 9 characters; the size test keeps the subtraction from wrapping.
    for (const std::string& file : Files("data/music"))
        if (file.size() > 9 && file.compare(file.size() - 9, 9, "_list.txt") == 0)
            CheckPlaylist(file);
    if (checkArchives_)
    {
        CheckArchive("main.pak", "data");
        CheckArchive("xml.pak", "xml");
    }
    return faults_;
}

} // namespace datacheck
