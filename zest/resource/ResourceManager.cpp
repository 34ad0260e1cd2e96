/*
 * Reads XML manifests into records for images, sounds and fonts, then loads, finds and frees what
 * the records describe. ParseManifestFile fills three maps by id, which own the records, and group
 * lists that point at them. BeginGroupLoad followed by repeated LoadNextResource calls, or
 * LoadGroup for the whole sequence, turns records into usable data; DeleteGroup frees that data
 * but keeps the records, so a group can be loaded again. mLock guards the shared state and is
 * taken again by nested calls, so it has to be re-entrant. The first error is kept until a new
 * group load begins.
 */
#include "zest/resource/ResourceManager.h"

#include "zest/app/ZestAppBase.h"
#include "zest/display/DDImage.h"
#include "zest/font/FontData.h"
#include "zest/font/FontHost.h"
#include "zest/font/ImageFont.h"
#include "zest/font/SysFont.h"
#include "zest/imagefile/ImageLib.h"
#include "zest/pak/PakAccess.h"
#include "zest/resource/AlphaMerge.h"
#include "zest/resource/ManifestValues.h"
#include "zest/sound/SoundManager.h"
#include "zest/util/CriticalSectionLock.h"
#include "zest/util/PathUtil.h"
#include "zest/util/StringUtil.h"
#include "zest/xml/XMLElement.h"
#include "zest/xml/XMLParser.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>

namespace Zest
{

namespace
{

// The cast matters: a char above 127 may be negative, and std::tolower is undefined for negative
// values other than EOF.
char LowerAscii(char c)
{
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool EqualsNoCase(const std::string& a, const std::string& b)
{
    // Sizes are compared first because std::equal reads as many characters of b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

std::string Narrow(const std::wstring& text)
{
    return WStringToString(text);
}

// A file missing from the data may be one that an archive the file layer could not use held:
// such archives are named with their faults.
std::string WithArchiveFaults(const std::string& message)
{
    const std::string faults = PakArchiveFaults();
    return faults.empty() ? message : message + " (" + faults + ")";
}

// The result is the position in the table, so the order of the names carries meaning: "PingPong"
// gives 2, an unknown name gives -1.
int AnimationType(const std::string& name)
{
    static const char* const kNames[] = {"none", "once", "pingpong", "loop"};
    for (int type = 0; type < 4; ++type)
        if (EqualsNoCase(name, kNames[type]))
            return type;
    return -1;
}

} // namespace

// Orders ids without regard to case. "Init" and "INIT" are neither less than the other, so a
// container sorted this way treats them as one key.
bool GroupIdLess::operator()(const std::string& a, const std::string& b) const
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return LowerAscii(x) < LowerAscii(y); });
}

// ---------------------------------------------------------------------------------------------
// Records

void ResourceManager::ImageRes::DeleteResource()
{
    mImage.Release();
}

// The id goes back to -1 even when there is no sound manager to release it, so IsLoaded reports
// the record as empty and it can be loaded again.
void ResourceManager::SoundRes::DeleteResource()
{
    if (mSoundId >= 0 && gApp && gApp->sound.Manager())
        gApp->sound.Manager()->ReleaseSound(static_cast<unsigned>(mSoundId));
    mSoundId = -1;
}

ResourceManager::FontRes::FontRes() : BaseRes(FontType) {}

// Defined here, where the font and image types are complete, as std::unique_ptr needs in order to
// delete them.
ResourceManager::FontRes::~FontRes() = default;

void ResourceManager::FontRes::DeleteResource()
{
    // The font goes before the picture: MakeFont may have given the font a raw pointer to it.
    mFont.reset();
    mImage.reset();
}

// ---------------------------------------------------------------------------------------------
// Construction and errors

ResourceManager::ResourceManager(ZestAppBase* app) : mApp(app)
{
    if (mApp)
        mFontHost = std::make_shared<AppFontHost>(*mApp);
}

ResourceManager::~ResourceManager()
{
    CriticalSectionLock lock(mLock);
    for (ResMap* map : {&mImageMap, &mSoundMap, &mFontMap})
    {
        // Records are emptied through DeleteResource before the maps destroy them, because a sound
        // is handed back to its manager only there.
        for (auto& [id, res] : *map)
            res->DeleteResource();
        map->clear();
    }
}

std::string ResourceManager::GetErrorText() const
{
    // The text is copied while the lock is held, so another thread cannot change it halfway
    // through.
    CriticalSectionLock lock(mLock);
    return mError;
}

bool ResourceManager::HadError() const
{
    CriticalSectionLock lock(mLock);
    return mHasFailed;
}

// Keeps the first error and ignores later ones, which are often only results of it. It returns
// false in both cases, so that callers can write "return Fail(...)".
bool ResourceManager::Fail(const std::string& message)
{
    CriticalSectionLock lock(mLock);
    if (mHasFailed)
        return false;
    mHasFailed = true;
    mError = message + ManifestPlace();
    return false;
}

// Gives the position in the manifest being read, or nothing when no parser exists. Loading errors
// raised after parsing therefore carry no line or file.
std::string ResourceManager::ManifestPlace() const
{
    std::string place;
    if (mXMLParser)
    {
        if (mXMLParser->GetLine() > 0)
            place += " on Line " + std::to_string(mXMLParser->GetLine());
        if (!mXMLParser->GetFileName().empty())
            place += " in File '" + mXMLParser->GetFileName() + "'";
    }
    return place;
}

// Reports a problem without setting the error state, so parsing goes on. Without an application
// the line goes to stderr.
void ResourceManager::Warn(const std::string& message) const
{
    const std::string line = "Resource manifest: " + message + "\n";
    if (mApp)
        mApp->OutputDebug(StringToWString(line));
    else
        std::fputs(line.c_str(), stderr);
}

// ---------------------------------------------------------------------------------------------
// Manifests

bool ResourceManager::ParseManifestFile(const std::string& fileName)
{
    // Held for the whole file: the loading thread waits rather than see a half-read group.
    CriticalSectionLock lock(mLock);
    mParseGroupCount = 0;
    mXMLParser = std::make_unique<XMLParser>();
    if (!mXMLParser->OpenFile(fileName))
    {
        // Fail comes before the reset because ManifestPlace asks the parser for its line and file
        // name.
        Fail(WithArchiveFaults("Resource file not found: " + fileName));
        mXMLParser.reset();
        return false;
    }
    XMLElement element;
    while (!mXMLParser->HasFailed() && mXMLParser->NextElement(element))
    {
        // Elements of other kinds ahead of the root are skipped; the first start element decides
        // whether this is a manifest at all.
        if (element.Kind != XMLElement::Start)
            continue;
        if (element.Value != L"ResourceManifest")
            break;
        // Also false when an error was recorded before this call, as nothing here clears
        // mHasFailed. Only a manifest read without error gets an entry in mReadManifests.
        if (!ParseManifest())
            return false;
        mReadManifests[fileName] = mParseGroupCount;
        return true;
    }
    if (mXMLParser->HasFailed())
        Fail(Narrow(mXMLParser->GetErrorText()));
    // An empty file ends cleanly without a text of its own: say what was missing.
    Fail("Expecting ResourceManifest tag");
    // An error is certainly recorded by now, so the result is false whatever is still read; the
    // call also drops the parser.
    return ParseManifest();
}

bool ResourceManager::HasReadManifest(const std::string& fileName) const
{
    CriticalSectionLock lock(mLock);
    return mReadManifests.count(fileName) != 0;
}

int ResourceManager::GetManifestGroupCount(const std::string& fileName) const
{
    CriticalSectionLock lock(mLock);
    const auto it = mReadManifests.find(fileName);
    return it == mReadManifests.end() ? 0 : it->second;
}

// Reads the content of the root element, one Resources group at a time. ParseGroup consumes the
// end of its own group, which leaves only the root's end for this loop. The parser is dropped on
// every way out, so ParseManifestFile must not use it afterwards.
bool ResourceManager::ParseManifest()
{
    XMLElement element;
    // A file cut at an element's end reads cleanly to its end: only the missing end tells.
    bool closed = false;
    while (!mXMLParser->HasFailed() && mXMLParser->NextElement(element))
    {
        if (element.Kind == XMLElement::Start)
        {
            if (element.Value != L"Resources")
            {
                Fail("Invalid Section '" + Narrow(element.Value) + "'");
                break;
            }
            const std::wstring* id = FindAttribute(element, L"id");
            mParseGroup = id ? Narrow(*id) : std::string();
            if (mParseGroup.empty())
            {
                Fail("No id specified.");
                break;
            }
            // operator[] creates the group or finds the existing one, so two Resources elements
            // with the same id fill one list. The counter next to it counts elements and would
            // give 2 for them.
            mParseGroupList = &mResGroupMap[mParseGroup];
            ++mParseGroupCount;
            if (!ParseGroup())
                break;
        }
        else if (element.Kind == XMLElement::Text)
        {
            Fail("Element Not Expected '" + Narrow(element.Value) + "'");
            break;
        }
        else if (element.Kind == XMLElement::End)
            closed = true; // the reader matches ends to starts: this is the manifest's own
    }
    // Recorded while the parser still exists, since both the error text and the position come from
    // it.
    if (mXMLParser->HasFailed())
        Fail(Narrow(mXMLParser->GetErrorText()));
    else if (!closed)
        Fail("Unexpected end of file: the ResourceManifest element is not closed");
    mXMLParser.reset();
    mParseGroupList = nullptr;
    return !mHasFailed;
}

// Reads records until the group's end element. A record is a start element followed directly by
// its end; text or a nested element inside it is an error.
bool ResourceManager::ParseGroup()
{
    XMLElement element;
    for (;;)
    {
        if (!mXMLParser->NextElement(element))
            return FailAtEnd("Resources");
        switch (element.Kind)
        {
        case XMLElement::Start:
        {
            bool parsed = false;
            if (element.Value == L"Image")
                parsed = ParseImageAttributes(element);
            else if (element.Value == L"Sound")
                parsed = ParseSoundAttributes(element);
            else if (element.Value == L"Font")
                parsed = ParseFontAttributes(element);
            else if (element.Value == L"SetDefaults")
                parsed = ParseDefaults(element);
            else
                return Fail("Invalid Section '" + Narrow(element.Value) + "'");
            if (!parsed)
                return false;
            // Copied because NextElement overwrites the element, and the name is still needed for
            // the error message.
            const std::wstring record = element.Value;
            if (!mXMLParser->NextElement(element))
                return FailAtEnd(Narrow(record));
            if (element.Kind != XMLElement::End)
                return Fail("Unexpected element found.");
            break;
        }
        case XMLElement::Text:
            return Fail("Element Not Expected '" + Narrow(element.Value) + "'");
        case XMLElement::End:
            return true;
        default:
            break;
        }
    }
}

// Called when the reader yields no further element inside something still open. Returning false
// without a message lets ParseManifest record the reader's own fault, which would be lost if a
// first error stood there already.
bool ResourceManager::FailAtEnd(const std::string& open)
{
    // The reader's own fault is recorded by the caller.
    if (mXMLParser->HasFailed())
        return false;
    return Fail("Unexpected end of file: the " + open + " element is not closed");
}

// The pointer refers into the element's attributes and is valid only until the element is read
// again.
const std::wstring* ResourceManager::FindAttribute(const XMLElement& element, const wchar_t* name)
{
    const auto it = element.Attributes.find(name);
    return it == element.Attributes.end() ? nullptr : &it->second;
}

// Fills in what all record kinds share and enters the record in its map and group list. On a false
// return the map has not taken the pointer, so the caller still owns it; on true the map owns it.
bool ResourceManager::ParseCommonAttributes(XMLElement& element, BaseRes* res, ResMap& map)
{
    const std::wstring* path = FindAttribute(element, L"path");
    if (!path || path->empty())
        return Fail("No path specified.");
    res->mXMLAttributes = element.Attributes;
    res->mFromProgram = false;
    const std::string value = Narrow(*path);
    // A path beginning with '!' is a directive and not a file, so the default folder is not put in
    // front of it. "!program" marks a record that the loaders skip.
    if (value[0] == '!')
    {
        res->mPath = value;
        res->mFromProgram = value == "!program";
    }
    else
        res->mPath = mDefaultPath + value;

    const std::wstring* id = FindAttribute(element, L"id");
    // Without an id the name is derived from the path. The prefix from SetDefaults applies in both
    // cases: prefix "IMG_" and id "LOGO" give "IMG_LOGO".
    res->mId = mDefaultIdPrefix + (id ? Narrow(*id) : GetFileName(res->mPath, true));
    res->mResGroup = mParseGroup;
    // The slot is claimed before ownership moves. If the id is taken, the older record stays as it
    // was and the new one is freed by Declare.
    const auto [it, added] = map.try_emplace(res->mId);
    if (!added)
        return Fail("Resource already defined.");
    it->second.reset(res);
    if (mParseGroupList)
        mParseGroupList->push_back(res);
    return true;
}

// Creates a record of the wanted kind. The unique_ptr frees it when ParseCommonAttributes fails;
// once that succeeds, release() is needed, or the record would be deleted twice.
template <class Res> Res* ResourceManager::Declare(XMLElement& element, ResMap& map)
{
    auto res = std::make_unique<Res>();
    if (!ParseCommonAttributes(element, res.get(), map))
        return nullptr;
    return res.release(); // the map owns it now
}

// A missing attribute leaves the count as it is. "3x" gives 3, while "0" and "abc" both read as 0
// and become 1 with a warning.
bool ResourceManager::ParseCount(const XMLElement& element, const wchar_t* name, int* count)
{
    const std::wstring* value = FindAttribute(element, name);
    if (!value)
        return true;
    *count = manifest::LeadingInt(Narrow(*value));
    // Cel sizes are divided by these counts; one bad count must not lose the rest of the manifest.
    if (*count < 1)
    {
        Warn(Narrow(name) + " value '" + Narrow(*value) + "'" + ManifestPlace() + " is below 1: 1 is used");
        *count = 1;
    }
    return true;
}

// Declares the record first and then adds its options, so a record whose options turn out to be
// invalid is already in the map when the error is reported.
bool ResourceManager::ParseImageAttributes(XMLElement& element)
{
    ImageRes* res = Declare<ImageRes>(element, mImageMap);
    if (!res)
        return false;
    const auto has = [&](const wchar_t* name) { return FindAttribute(element, name) != nullptr; };
    const auto text = [&](const wchar_t* name)
    {
        const std::wstring* value = FindAttribute(element, name);
        return value ? Narrow(*value) : std::string();
    };
    const bool is3D = mApp && mApp->Is3DAccelerated();
    // The plain switches are tested for presence only: nopal="0" turns palettizing off just as
    // nopal="1" does.
    if (has(L"nopal"))
        res->mPalletize = false;
    if (has(L"a4r4g4b4"))
        res->mA4R4G4B4 = true;
    if (has(L"ddsurface"))
        res->mDDSurface = true;
    // The two narrower switches depend on whether the application is 3D accelerated at the time of
    // parsing, not at the time of loading.
    if (has(L"nobits") || (has(L"nobits3d") && is3D) || (has(L"nobits2d") && !is3D))
        res->mPurgeBits = true;
    if (has(L"a8r8g8b8"))
        res->mA8R8G8B8 = true;
    if (has(L"minsubdivide"))
        res->mMinimizeSubdivisions = true;
    if (has(L"noalpha"))
        res->mAutoFindAlpha = false;
    if (has(L"alphaimage"))
        res->mAlphaImage = mDefaultPath + text(L"alphaimage");
    // Text that is not hexadecimal leaves the record's alpha colour at its default.
    if (has(L"alphacolor"))
        manifest::ScanHex(text(L"alphacolor"), &res->mAlphaColor);
    if (has(L"variant"))
        res->mVariant = text(L"variant");
    if (has(L"alphagrid"))
        res->mAlphaGridImage = mDefaultPath + text(L"alphagrid");
    if (!ParseCount(element, L"rows", &res->mRows) || !ParseCount(element, L"cols", &res->mCols))
        return false;

    ImageAnimation& anim = res->mAnimInfo;
    if (has(L"anim"))
    {
        anim.mAnimType = AnimationType(text(L"anim"));
        if (anim.mAnimType < 0)
        {
            // The type is put back to none so that the record does not keep -1, which is no valid
            // animation type.
            anim.mAnimType = ImageAnimation::ANIM_NONE;
            return Fail("Invalid animation type.");
        }
    }
    // Delays and frame maps are not even read for an image without animation.
    if (anim.mAnimType == ImageAnimation::ANIM_NONE)
        return true;
    if (has(L"framedelay"))
        anim.mFrameDelay = manifest::LeadingInt(text(L"framedelay"));
    // A missing delay comes through as empty text, which LeadingInt reads as 0.
    const int beginDelay = manifest::LeadingInt(text(L"begindelay"));
    const int endDelay = manifest::LeadingInt(text(L"enddelay"));
    if (has(L"perframedelay"))
        anim.mPerFrameDelay = SplitIntList(text(L"perframedelay"));
    if (has(L"framemap"))
        anim.mFrameMap = SplitIntList(text(L"framemap"));
    // Called last because it works from the delays and the map set above. The larger count serves
    // as the number of cels: a strip of 1 row and 8 columns gives 8.
    anim.Compute(std::max(res->mRows, res->mCols), beginDelay, endDelay);
    return true;
}

bool ResourceManager::ParseSoundAttributes(XMLElement& element)
{
    SoundRes* res = Declare<SoundRes>(element, mSoundMap);
    if (!res)
        return false;
    // Volume and pan keep the record's defaults when the text holds no number.
    if (const std::wstring* volume = FindAttribute(element, L"volume"))
        manifest::ScanDouble(Narrow(*volume), &res->mVolume);
    if (const std::wstring* pan = FindAttribute(element, L"pan"))
        manifest::ScanInt(Narrow(*pan), &res->mPanning);
    return true;
}

bool ResourceManager::ParseFontAttributes(XMLElement& element)
{
    FontRes* res = Declare<FontRes>(element, mFontMap);
    if (!res)
        return false;
    // The image path is kept as written; mDefaultPath is not put in front of it.
    if (const std::wstring* image = FindAttribute(element, L"image"))
        res->mImagePath = Narrow(*image);
    if (const std::wstring* tags = FindAttribute(element, L"tags"))
        res->mTags = Narrow(*tags);
    static const std::string kSysPrefix = "!sys:";
    // ParseCommonAttributes leaves '!' paths alone, so the prefix is still at the very start here.
    // "!sys:Arial" becomes "Arial" after the erase, and the path then holds a font name instead of
    // a file.
    if (res->mPath.compare(0, kSysPrefix.size(), kSysPrefix) != 0)
        return true;
    res->mSysFont = true;
    res->mPath.erase(0, kSysPrefix.size());
    const std::wstring* size = FindAttribute(element, L"size");
    // A system font has no size of its own: a missing or unreadable size becomes 0 and is refused.
    res->mSize = size ? manifest::LeadingInt(Narrow(*size)) : 0;
    if (res->mSize < 1)
        return Fail("SysFont needs point size");
    res->mBold = FindAttribute(element, L"bold") != nullptr;
    res->mItalic = FindAttribute(element, L"italic") != nullptr;
    res->mShadow = FindAttribute(element, L"shadow") != nullptr;
    res->mUnderline = FindAttribute(element, L"underline") != nullptr;
    return true;
}

// Changes the path and id prefix for records that follow; those already declared keep theirs. The
// end of a group does not reset them, so they carry over into the next one.
bool ResourceManager::ParseDefaults(XMLElement& element)
{
    if (const std::wstring* path = FindAttribute(element, L"path"))
    {
        // An empty path clears the default rather than rooting every later path at "/".
        const std::string folder = RemoveTrailingSlash(Narrow(*path));
        mDefaultPath = folder.empty() ? std::string() : folder + "/";
    }
    if (const std::wstring* prefix = FindAttribute(element, L"idprefix"))
        mDefaultIdPrefix = RemoveTrailingSlash(Narrow(*prefix));
    return true;
}

// Each piece is read by LeadingInt, which stops at the comma by itself. "10,20,,5" gives 10, 20, 0
// and 5, and empty text gives a single 0, so the result is never empty.
std::vector<int> ResourceManager::SplitIntList(const std::string& text)
{
    std::vector<int> values;
    size_t position = 0;
    for (;;)
    {
        values.push_back(manifest::LeadingInt(text.substr(position)));
        const size_t comma = text.find(',', position);
        if (comma == std::string::npos)
            return values;
        position = comma + 1;
    }
}

// ---------------------------------------------------------------------------------------------
// Groups

bool ResourceManager::IsLoaded(const BaseRes* res)
{
    switch (res->mType)
    {
    case BaseRes::ImageType:
        return static_cast<const ImageRes*>(res)->mImage.GetDDImage() != nullptr;
    case BaseRes::SoundType:
        return static_cast<const SoundRes*>(res)->mSoundId != -1;
    default:
        return static_cast<const FontRes*>(res)->mFont != nullptr;
    }
}

// Starts a load: clears the last error, rewinds to the group's first record and counts one more
// user of the group. Each call needs its own DeleteGroup before the data is freed.
void ResourceManager::BeginGroupLoad(const std::string& group)
{
    CriticalSectionLock lock(mLock);
    mError.clear();
    mHasFailed = false;
    mCurResGroup = group;
    // Asked before operator[] runs below, since that would add the group and make the answer true.
    const bool declared = mResGroupMap.count(group) != 0;
    mCurResGroupList = &mResGroupMap[group];
    mCurResGroupPos = 0;
    mCurResGroupDone = 0;
    ++mGroupLoadCounts.try_emplace(group, 0).first->second;
    // A misspelt group would otherwise load nothing and report success.
    if (!declared)
        Fail("Resource group not declared: " + group);
}

// Loads at most one record, which lets a caller show progress between calls. False means either
// that the group is finished or that something failed; HadError tells the two apart.
bool ResourceManager::LoadNextResource()
{
    BaseRes* next = nullptr;
    {
        CriticalSectionLock lock(mLock);
        if (mHasFailed || !mCurResGroupList)
            return false;
        while (!next && mCurResGroupPos < mCurResGroupList->size())
        {
            // The position moves on before the record is loaded, so a record that fails is not
            // tried again in the same pass.
            BaseRes* res = (*mCurResGroupList)[mCurResGroupPos++];
            if (res->mFromProgram)
                continue;
            // A record loaded before counts as done, so that the count reaches the total.
            if (IsLoaded(res))
                ++mCurResGroupDone;
            else
                next = res;
        }
    }
    // Decoded outside the lock: the main thread keeps looking resources up meanwhile.
    if (!next)
        return false;
    // The pointer may be used without the lock because deleting a group empties its records and
    // leaves them in the maps.
    bool loaded = false;
    switch (next->mType)
    {
    case BaseRes::ImageType:
        loaded = LoadImageRecord(static_cast<ImageRes*>(next));
        break;
    case BaseRes::SoundType:
        loaded = LoadSoundRecord(static_cast<SoundRes*>(next));
        break;
    default:
        loaded = LoadFontRecord(static_cast<FontRes*>(next));
        break;
    }
    if (loaded)
    {
        // The lock is taken again just for the count, which GetNumLoadedResources may read from
        // another thread. A failed record is not counted.
        CriticalSectionLock lock(mLock);
        ++mCurResGroupDone;
    }
    return loaded;
}

int ResourceManager::GetNumLoadedResources() const
{
    CriticalSectionLock lock(mLock);
    return mCurResGroupDone;
}

// Lists paths in the order of declaration; an unknown group gives an empty list. The filter runs
// while the lock is held, so it should be brief.
std::vector<std::string> ResourceManager::GroupFiles(const std::string& group,
                                                     const std::function<bool(const BaseRes&)>& wanted) const
{
    CriticalSectionLock lock(mLock);
    std::vector<std::string> files;
    const auto it = mResGroupMap.find(group);
    if (it == mResGroupMap.end())
        return files;
    for (const BaseRes* res : it->second)
        if (!res->mFromProgram && wanted(*res))
            files.push_back(res->mPath);
    return files;
}

// Lists image files that load with the standard alpha colour. An image with another value is left
// out because LoadImageRecord sets a global colour just for the time of its load.
std::vector<std::string> ResourceManager::GetImageFiles(const std::string& group) const
{
    return GroupFiles(group,
                      [](const BaseRes& res)
                      {
                          return res.mType == BaseRes::ImageType && !res.mPath.empty() &&
                                 res.mPath[0] != '!' &&
                                 static_cast<const ImageRes&>(res).mAlphaColor == 0xFFFFFF;
                      });
}

// Selects exactly the fonts for which MakeFont reaches its last case, a descriptor read from a
// file: no system font, no font built on a single image and no reference.
std::vector<std::string> ResourceManager::GetFontDescriptorFiles(const std::string& group) const
{
    return GroupFiles(group,
                      [](const BaseRes& res)
                      {
                          if (res.mType != BaseRes::FontType)
                              return false;
                          const auto& font = static_cast<const FontRes&>(res);
                          // rfind with position 0 only tests the beginning of the path and does
                          // not search the rest.
                          return !font.mSysFont && font.mImagePath.empty() &&
                                 font.mPath.rfind("!ref:", 0) != 0;
                      });
}

void ResourceManager::MarkGroupLoaded(const std::string& group)
{
    CriticalSectionLock lock(mLock);
    mLoadedGroups.insert(group);
}

bool ResourceManager::IsGroupLoaded(const std::string& group) const
{
    CriticalSectionLock lock(mLock);
    return mLoadedGroups.count(group) != 0;
}

// Loads a whole group in one call. BeginGroupLoad runs even if the group is loaded already, so the
// use is counted: two calls need two calls of DeleteGroup.
bool ResourceManager::LoadGroup(const std::string& group)
{
    {
        CriticalSectionLock lock(mLock);
        mError.clear();
        mHasFailed = false;
    }
    BeginGroupLoad(group);
    if (IsGroupLoaded(group))
        return true;
    while (LoadNextResource())
    {
    }
    // The loop ends in the same way for success and failure, so the error state has to decide.
    if (HadError())
        return false;
    MarkGroupLoaded(group);
    return true;
}

// Drops one use of the group and frees its data when none is left. After two loads the first call
// goes from 2 to 1 and returns; the second reaches 0 and frees. A group with no counted load is
// freed at once, which covers records loaded singly by id.
void ResourceManager::DeleteGroup(const std::string& group)
{
    CriticalSectionLock lock(mLock);
    const auto [it, added] = mGroupLoadCounts.try_emplace(group, 0);
    // An extra delete stays at 0, so that the next load is released by its own delete.
    if (!added && it->second > 0)
        --it->second;
    if (it->second != 0)
        return;
    DeleteRecords(mImageMap, group);
    DeleteRecords(mSoundMap, group);
    DeleteRecords(mFontMap, group);
    // Without this LoadGroup would take the group for loaded and return before filling the emptied
    // records.
    mLoadedGroups.erase(group);
}

// Empties the records of one group, or of all groups when the name is empty. The records stay in
// the map, so pointers to them remain valid.
void ResourceManager::DeleteRecords(ResMap& map, const std::string& group)
{
    CriticalSectionLock lock(mLock);
    for (auto& [id, res] : map)
        if (group.empty() || EqualsNoCase(res->mResGroup, group))
            res->DeleteResource();
}

// For a named group this is the total that GetNumLoadedResources counts towards, so "!program"
// records are left out: 5 records with one of them give 4. An empty name gives the size of the
// three maps, such records included.
int ResourceManager::GetNumResources(const std::string& group) const
{
    CriticalSectionLock lock(mLock);
    if (group.empty())
        return static_cast<int>(mImageMap.size() + mSoundMap.size() + mFontMap.size());
    const auto it = mResGroupMap.find(group);
    if (it == mResGroupMap.end())
        return 0;
    return static_cast<int>(std::count_if(it->second.begin(), it->second.end(),
                                          [](const BaseRes* res) { return !res->mFromProgram; }));
}

// ---------------------------------------------------------------------------------------------
// Loaders

void ResourceManager::DiscardSharedImage(SharedImageHandle& handle, const ImageRes* res)
{
    handle.Release();
    if (mApp)
        mApp->sharedImages.Discard(res->mPath, res->mVariant);
}

// Fetches the shared image, merges separate alpha into it, applies the record's options and only
// then stores the handle in the record. Runs without holding mLock during the slow part.
bool ResourceManager::LoadImageRecord(ImageRes* res)
{
    if (!mApp)
        return Fail(WithArchiveFaults(FormatString("Failed to load image: %s", res->mPath.c_str())));
    bool isNew = false;
    // This global is set just around the fetch and then put back to 0xFFFFFF, so that images
    // loaded later do not pick up this record's colour.
    ImageLib::gAlphaComposeColor = res->mAlphaColor;
    SharedImageHandle handle = mApp->GetSharedImage(res->mPath, res->mVariant, &isNew);
    ImageLib::gAlphaComposeColor = 0xFFFFFF;
    DDImage* image = handle.GetDDImage();
    if (!image)
    {
        DiscardSharedImage(handle, res);
        return Fail(WithArchiveFaults(FormatString("Failed to load image: %s", res->mPath.c_str())));
    }
    // An image already shared under this path and variant was merged by its first loader. A
    // merge that fails drops the entry: a later load would otherwise find it without its alpha.
    if (isNew && ((!res->mAlphaImage.empty() && !MergeAlphaImage(image, res)) ||
                  (!res->mAlphaGridImage.empty() && !MergeAlphaGrid(image, res))))
    {
        DiscardSharedImage(handle, res);
        return false;
    }

    // The merges above may have changed the alpha of the pixels, so the flags are worked out
    // afresh before mHasAlpha is used below.
    image->UpdateAlphaFlags();
    image->mPurgeBits = res->mPurgeBits;
    if (res->mDDSurface)
    {
        image->UpdateAlphaFlags();
        // Only an image without alpha is given a surface. This overrides the purge setting taken
        // from the record a few lines above.
        if (!image->mHasAlpha)
        {
            image->mWantSurface = true;
            image->mPurgeBits = true;
        }
    }
    if (res->mPalletize)
    {
        if (!image->mSurface)
            image->Palletize();
        else
            image->mWantPalletize = true;
    }
    // The flags are added with OR because the image may be shared and may carry some already.
    if (res->mA4R4G4B4)
        image->mD3DFlags |= 4;
    if (res->mA8R8G8B8)
        image->mD3DFlags |= 8;
    if (res->mMinimizeSubdivisions)
        image->mD3DFlags |= 1;
    // The image gets its own copy, so the record's animation data stays available for a later
    // load.
    if (res->mAnimInfo.mAnimType != ImageAnimation::ANIM_NONE)
        image->mAnimation = std::make_unique<ImageAnimation>(res->mAnimInfo);
    image->mNumRows = res->mRows;
    image->mNumCols = res->mCols;
    // Comes after the merges and the palette step: merging works directly on the pixel array.
    if (image->mPurgeBits)
        image->ReleaseBits();
    {
        // Storing the handle last means that a lookup by id from another thread finds either
        // nothing or the finished image.
        CriticalSectionLock lock(mLock);
        res->mImage = handle;
    }
    OnRecordLoaded(res);
    return true;
}

bool ResourceManager::MergeAlphaImage(DDImage* image, const ImageRes* res)
{
    const std::unique_ptr<ImageLib::Image> picture = ImageLib::LoadImageFile(res->mAlphaImage, true);
    if (!picture)
        return Fail(WithArchiveFaults(FormatString("Failed to load image: %s", res->mAlphaImage.c_str())));
    // The sizes must agree because MergeAlphaCels reads the mask without any bounds check.
    if (picture->GetWidth() != image->GetWidth() || picture->GetHeight() != image->GetHeight())
        return Fail(FormatString("AlphaImage size mismatch between %s and %s", res->mPath.c_str(),
                                 res->mAlphaImage.c_str()));
    // One row and one column make the whole picture a single cel.
    MergeAlphaCels(image->GetBits(), image->GetWidth(), image->GetHeight(), 1, 1, picture->GetBits());
    image->MarkBitsChanged();
    return true;
}

bool ResourceManager::MergeAlphaGrid(DDImage* image, const ImageRes* res)
{
    const std::unique_ptr<ImageLib::Image> picture = ImageLib::LoadImageFile(res->mAlphaGridImage, true);
    if (!picture)
        return Fail(
            WithArchiveFaults(FormatString("Failed to load image: %s", res->mAlphaGridImage.c_str())));
    // The mask must have the size of one cel, with the same rounding as in MergeAlphaCels: an
    // image 100 wide with 3 columns needs a mask 33 wide.
    if (picture->GetWidth() != image->GetWidth() / res->mCols ||
        picture->GetHeight() != image->GetHeight() / res->mRows)
        return Fail(FormatString("GridAlphaImage size mismatch between %s and %s", res->mPath.c_str(),
                                 res->mAlphaGridImage.c_str()));
    MergeAlphaCels(image->GetBits(), image->GetWidth(), image->GetHeight(), res->mRows, res->mCols,
                   picture->GetBits());
    image->MarkBitsChanged();
    return true;
}

bool ResourceManager::LoadSoundRecord(SoundRes* res)
{
    SoundManager* sounds = mApp ? mApp->sound.Manager() : nullptr;
    if (!sounds)
        return Fail(WithArchiveFaults(FormatString("Failed to load sound: %s", res->mPath.c_str())));
    const int id = sounds->GetFreeSoundId();
    if (id < 0)
        return Fail("Out of free sound ids");
    if (!sounds->LoadSound(static_cast<unsigned>(id), res->mPath))
        return Fail(WithArchiveFaults(FormatString("Failed to load sound: %s", res->mPath.c_str())));
    // A negative volume means that none is to be set, and the manager's own base volume stays.
    if (res->mVolume >= 0)
        sounds->SetBaseVolume(static_cast<unsigned>(id), res->mVolume);
    if (res->mPanning != 0)
        sounds->SetBasePan(static_cast<unsigned>(id), res->mPanning);
    {
        // The id is stored only after volume and pan are set, so GetSound does not hand out a
        // sound that is half set up.
        CriticalSectionLock lock(mLock);
        res->mSoundId = id;
    }
    OnRecordLoaded(res);
    return true;
}

// Builds one of four kinds of font: a system font, one on a single image, a clone of another
// record's font, or one read from a descriptor file. Returns null with the error recorded when an
// image or a referenced font is missing.
std::unique_ptr<Font> ResourceManager::MakeFont(const FontRes* res, std::unique_ptr<Image>& picture)
{
    if (res->mSysFont)
        return std::make_unique<SysFont>(mApp, res->mPath, res->mSize, SysFont::kAnsiCharset, res->mBold,
                                         res->mItalic, res->mUnderline);
    if (!res->mImagePath.empty())
    {
        DDImage* image = mApp ? mApp->GetImage(res->mImagePath, true) : nullptr;
        if (!image)
        {
            Fail(WithArchiveFaults(FormatString("Failed to load image: %s", res->mImagePath.c_str())));
            return nullptr;
        }
        // The caller's pointer takes ownership of the image, while the font gets a plain pointer.
        // The picture must therefore outlive the font.
        picture.reset(image);
        return std::make_unique<ImageFont>(image, res->mPath);
    }
    static const std::string kRefPrefix = "!ref:";
    if (res->mPath.compare(0, kRefPrefix.size(), kRefPrefix) == 0)
    {
        // "!ref:TITLE" names the record "TITLE". That font must be loaded by now, so within a
        // group it has to be declared ahead of the record that refers to it.
        const std::string id = res->mPath.substr(kRefPrefix.size());
        // Cloned under the lock: the main thread may delete the other font's group meanwhile.
        CriticalSectionLock lock(mLock);
        const FontRes* other = FindRecord<FontRes>(mFontMap, id);
        if (!other || !other->mFont)
        {
            Fail("Ref font not found: " + id);
            return nullptr;
        }
        return std::unique_ptr<Font>(other->mFont->Clone());
    }
    return std::make_unique<ImageFont>(mFontHost.get(), res->mPath);
}

bool ResourceManager::LoadFontRecord(FontRes* res)
{
    // Declared before the font so that, on an early return, the font is destroyed first and its
    // picture after it.
    std::unique_ptr<Image> picture;
    std::unique_ptr<Font> font = MakeFont(res, picture);
    if (!font)
        return false;
    // The checks and tags apply to image fonts alone, clones included; a system font skips this
    // block.
    if (auto* imageFont = dynamic_cast<ImageFont*>(font.get()))
    {
        if (!imageFont->mData || !imageFont->mData->mLoaded)
            return Fail(WithArchiveFaults(FormatString("Failed to load font: %s", res->mPath.c_str())));
        // Such a font would show no text at all, and say nothing of why.
        if (!imageFont->mData->HasGlyphWidths())
            return Fail(FormatString("Failed to load font: %s (no character has a width: the descriptor is "
                                     "empty or cut short)",
                                     res->mPath.c_str()));
        if (!res->mTags.empty())
        {
            for (const std::string& tag : manifest::SplitTags(res->mTags))
                imageFont->AddTag(tag);
            // Prepare runs once after the last tag rather than once for each.
            imageFont->Prepare();
        }
    }
    {
        CriticalSectionLock lock(mLock);
        // The font is replaced before the picture, so an older font is gone before the image it
        // may point to is freed.
        res->mFont = std::move(font);
        res->mImage = std::move(picture);
    }
    OnRecordLoaded(res);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Lookups

template <class Res> Res* ResourceManager::FindRecord(const ResMap& map, const std::string& id) const
{
    // The cast is unchecked and holds because each map is filled by Declare with one kind of
    // record. Callers must pair the type with its map and hold mLock.
    const auto it = map.find(id);
    return it == map.end() ? nullptr : static_cast<Res*>(it->second.get());
}

SharedImageHandle ResourceManager::GetImage(const std::string& id) const
{
    CriticalSectionLock lock(mLock);
    const ImageRes* res = FindRecord<ImageRes>(mImageMap, id);
    // An unknown id gives an empty handle and an id not loaded yet gives the record's empty one,
    // so callers test GetDDImage.
    return res ? res->mImage : SharedImageHandle();
}

// The record keeps ownership: the pointer is valid only until the font's group is deleted.
Font* ResourceManager::GetFont(const std::string& id) const
{
    CriticalSectionLock lock(mLock);
    const FontRes* res = FindRecord<FontRes>(mFontMap, id);
    return res ? res->mFont.get() : nullptr;
}

int ResourceManager::GetSound(const std::string& id) const
{
    CriticalSectionLock lock(mLock);
    const SoundRes* res = FindRecord<SoundRes>(mSoundMap, id);
    return res ? res->mSoundId : -1;
}

// Loads one image on demand, outside any group load: neither the progress count nor the group's
// use count changes. "!program" records are never loaded here; what they hold is returned as it
// is.
SharedImageHandle ResourceManager::LoadImageById(const std::string& id)
{
    ImageRes* res = nullptr;
    {
        CriticalSectionLock lock(mLock);
        res = FindRecord<ImageRes>(mImageMap, id);
        if (!res || res->mFromProgram || IsLoaded(res))
            return res ? res->mImage : SharedImageHandle();
    }
    // The record is loaded without the lock, as in LoadNextResource. The handle is then read again
    // through GetImage, under the lock.
    if (!LoadImageRecord(res))
        return {};
    return GetImage(id);
}

// The same steps as LoadImageById, but the result is a plain pointer that the record owns.
Font* ResourceManager::LoadFontById(const std::string& id)
{
    FontRes* res = nullptr;
    {
        CriticalSectionLock lock(mLock);
        res = FindRecord<FontRes>(mFontMap, id);
        if (!res || res->mFromProgram || IsLoaded(res))
            return res ? res->mFont.get() : nullptr;
    }
    if (!LoadFontRecord(res))
        return nullptr;
    return GetFont(id);
}

// The format needs exactly one %s for the id. Since Fail keeps the first error, the exception
// carries an earlier message if one was already recorded.
void ResourceManager::ThrowNotFound(const char* format, const std::string& id)
{
    Fail(FormatString(format, id.c_str()));
    throw ResourceManagerException(GetErrorText());
}

// Demands that the image is loaded already; it does not load it. A declared but unloaded id throws
// just as an unknown one does.
SharedImageHandle ResourceManager::RequireImage(const std::string& id)
{
    SharedImageHandle handle = GetImage(id);
    if (!handle.GetDDImage())
        ThrowNotFound("Image resource not found: %s", id);
    return handle;
}

int ResourceManager::RequireSound(const std::string& id)
{
    const int soundId = GetSound(id);
    // -1 stands for an unknown id as well as for a sound not loaded, so both end in the exception.
    if (soundId == -1)
        ThrowNotFound("Sound resource not found: %s", id);
    return soundId;
}

// Does not return null, so callers may use the result directly, within the lifetime described at
// GetFont.
Font* ResourceManager::RequireFont(const std::string& id)
{
    Font* font = GetFont(id);
    if (!font)
        ThrowNotFound("Font resource not found: %s", id);
    return font;
}

} // namespace Zest
