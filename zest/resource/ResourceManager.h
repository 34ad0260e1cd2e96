#pragma once

#include "zest/app/SharedImage.h"
#include "zest/graphics/ImageAnimation.h"
#include "zest/resource/ResourceManagerException.h"
#include "zest/util/CriticalSection.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Zest
{

class DDImage;
class Font;
class FontHost;
class Image;
class XMLElement;
class XMLParser;
class ZestAppBase;

// Group ids compare without letter case everywhere.
struct GroupIdLess
{
    bool operator()(const std::string& a, const std::string& b) const;
};

// Reads resource manifests into records (images, sounds, fonts by id, in named groups) and loads
// and releases them group by group, whole or one resource per call.
//
// Threads: the main thread parses manifests, looks resources up and deletes groups; a loading
// thread may load a group meanwhile. Every table, record state and the error state are guarded by
// mLock; files are decoded outside it, so a lookup never waits for a decode. Only one thread loads
// at a time.
class ResourceManager
{
public:
    class BaseRes
    {
    public:
        enum Type
        {
            ImageType = 0,
            SoundType = 1,
            FontType = 2,
        };

        explicit BaseRes(int type) : mType(type) {}
        virtual ~BaseRes() = default;
        BaseRes(const BaseRes&) = delete;
        BaseRes& operator=(const BaseRes&) = delete;
        // Releases what was loaded; the record stays declared.
        virtual void DeleteResource() {}

        int mType;
        std::string mId;
        std::string mResGroup;
        std::string mPath;
        std::map<std::wstring, std::wstring> mXMLAttributes;
        bool mFromProgram = false;
    };

    class ImageRes : public BaseRes
    {
    public:
        ImageRes() : BaseRes(ImageType) {}
        void DeleteResource() override;

        SharedImageHandle mImage;
        std::string mAlphaImage;
        std::string mAlphaGridImage;
        std::string mVariant;
        bool mAutoFindAlpha = true;
        bool mPalletize = true;
        bool mA4R4G4B4 = false;
        bool mA8R8G8B8 = false;
        bool mDDSurface = false;
        bool mPurgeBits = false;
        bool mMinimizeSubdivisions = false;
        int mRows = 1;
        int mCols = 1;
        uint32_t mAlphaColor = 0xFFFFFF;
        ImageAnimation mAnimInfo;
    };

    class SoundRes : public BaseRes
    {
    public:
        SoundRes() : BaseRes(SoundType) {}
        void DeleteResource() override;

        int mSoundId = -1;
        double mVolume = -1.0;
        int mPanning = 0;
    };

    class FontRes : public BaseRes
    {
    public:
        FontRes();
        ~FontRes() override;
        void DeleteResource() override;

        std::unique_ptr<Font> mFont;
        std::unique_ptr<Image> mImage; // the picture of an image font
        std::string mImagePath;
        std::string mTags;
        bool mSysFont = false;
        bool mBold = false;
        bool mItalic = false;
        bool mUnderline = false;
        bool mShadow = false;
        int mSize = 0;
    };

    using ResMap = std::map<std::string, std::unique_ptr<BaseRes>>;
    using ResList = std::vector<BaseRes*>;
    using ResGroupMap = std::map<std::string, ResList, GroupIdLess>;

    explicit ResourceManager(ZestAppBase* app);
    virtual ~ResourceManager();
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    // Reads one manifest into records and groups; loads nothing. False once any error is recorded
    // (until a group load resets it).
    bool ParseManifestFile(const std::string& fileName);
    // Whether this manager has read the manifest whole without a fault, so that a reader handed
    // the manager need not read it again.
    bool HasReadManifest(const std::string& fileName) const;
    // The Resources groups the manifest declared when it was read whole; 0 when it was not.
    int GetManifestGroupCount(const std::string& fileName) const;

    std::string GetErrorText() const;
    bool HadError() const;
    // Records the first error (with the manifest's line and file while one is read); false.
    bool Fail(const std::string& message);
    // Logs a fault the manifest reads past.
    virtual void Warn(const std::string& message) const;

    virtual bool ParseCommonAttributes(XMLElement& element, BaseRes* res, ResMap& map);
    virtual bool ParseSoundAttributes(XMLElement& element);
    virtual bool ParseImageAttributes(XMLElement& element);
    virtual bool ParseFontAttributes(XMLElement& element);
    virtual bool ParseDefaults(XMLElement& element);
    virtual bool ParseGroup();

    // Outstanding loads of a group go down by one; at zero its resources are released.
    virtual void DeleteGroup(const std::string& group);
    virtual void DeleteRecords(ResMap& map, const std::string& group);
    virtual bool LoadImageRecord(ImageRes* res);
    virtual bool LoadFontRecord(FontRes* res);
    virtual bool LoadSoundRecord(SoundRes* res);

    // Loads the next record of the current group that needs it: false at the end or on an error.
    virtual bool LoadNextResource();
    virtual void OnRecordLoaded(BaseRes*) {}
    virtual void BeginGroupLoad(const std::string& group);
    virtual void MarkGroupLoaded(const std::string& group);
    virtual bool LoadGroup(const std::string& group);
    // The loaded resource, else throws ResourceManagerException; never loads.
    virtual SharedImageHandle RequireImage(const std::string& id);
    virtual int RequireSound(const std::string& id);
    virtual Font* RequireFont(const std::string& id);

    bool IsGroupLoaded(const std::string& group) const;
    // Records of the group that the loader loads; for an empty id every record.
    int GetNumResources(const std::string& group) const;
    // Records of the group being loaded that the loader has passed, loaded by it or before it
    // (through a lookup that loads): reaches GetNumResources at the group's end.
    int GetNumLoadedResources() const;
    // The files of the group's image records in load order, without those with a compose colour
    // of their own or made by the program.
    std::vector<std::string> GetImageFiles(const std::string& group) const;
    // The descriptor files of the group's image fonts in load order.
    std::vector<std::string> GetFontDescriptorFiles(const std::string& group) const;
    // Lookups that never load: empty, null or -1 when not loaded.
    SharedImageHandle GetImage(const std::string& id) const;
    Font* GetFont(const std::string& id) const;
    int GetSound(const std::string& id) const;
    // Lookups that load the record first when needed (not program-made ones).
    SharedImageHandle LoadImageById(const std::string& id);
    Font* LoadFontById(const std::string& id);

    static std::vector<int> SplitIntList(const std::string& text);
    // The host that the image fonts of this manager load their pictures through.
    FontHost* GetFontHost() const { return mFontHost.get(); }

protected:
    // Alpha merges into a freshly loaded image; false after recording the error.
    bool MergeAlphaImage(DDImage* image, const ImageRes* res);
    bool MergeAlphaGrid(DDImage* image, const ImageRes* res);
    bool ParseManifest();
    // The reader gave no element while the element named open was still open: false.
    bool FailAtEnd(const std::string& open);
    // " on Line N in File 'F'" while a manifest is read, else empty.
    std::string ManifestPlace() const;
    ZestAppBase* App() const { return mApp; }

    // Guards everything below that both threads reach; taken again by the owning thread freely.
    mutable CriticalSection mLock;

    ResMap mImageMap;
    ResMap mSoundMap;
    ResMap mFontMap;
    std::unique_ptr<XMLParser> mXMLParser;
    std::string mError;
    bool mHasFailed = false;
    ZestAppBase* mApp; // not owned
    std::string mCurResGroup;
    // The group a manifest being read adds to; apart from the loading fields, which the
    // loading thread uses meanwhile.
    std::string mParseGroup;
    ResList* mParseGroupList = nullptr;
    // The groups the manifest being read has declared so far.
    int mParseGroupCount = 0;
    // Each manifest read whole, with the groups it declared.
    std::map<std::string, int> mReadManifests;
    std::string mDefaultPath;
    std::string mDefaultIdPrefix;
    ResGroupMap mResGroupMap;
    ResList* mCurResGroupList = nullptr;
    size_t mCurResGroupPos = 0;
    int mCurResGroupDone = 0;
    std::set<std::string, GroupIdLess> mLoadedGroups;
    std::map<std::string, int, GroupIdLess> mGroupLoadCounts;

private:
    static bool IsLoaded(const BaseRes* res);
    // The files of the group's records the test accepts, in load order.
    std::vector<std::string> GroupFiles(const std::string& group,
                                        const std::function<bool(const BaseRes&)>& wanted) const;
    template <class Res> Res* FindRecord(const ResMap& map, const std::string& id) const;
    // A new record of the kind, declared from the element's common attributes; null on an error.
    template <class Res> Res* Declare(XMLElement& element, ResMap& map);
    // The element's attribute narrowed, or null when it is absent.
    static const std::wstring* FindAttribute(const XMLElement& element, const wchar_t* name);
    bool ParseCount(const XMLElement& element, const wchar_t* name, int* count);
    // Loads the font of a record; null after recording the error. picture receives the image
    // of an image font.
    std::unique_ptr<Font> MakeFont(const FontRes* res, std::unique_ptr<Image>& picture);
    // Drops a request's image from the shared table, so that the next request loads it afresh.
    void DiscardSharedImage(SharedImageHandle& handle, const ImageRes* res);
    [[noreturn]] void ThrowNotFound(const char* format, const std::string& id);

    std::shared_ptr<FontHost> mFontHost;
};

} // namespace Zest
