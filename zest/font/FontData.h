#pragma once

#include "zest/app/SharedImage.h"
#include "zest/font/DescParserW.h"
#include "zest/font/FontLayer.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <string>
#include <vector>

namespace Zest
{

class FontHost;
class MemoryImage;

// Everything an image font is built from: layers, defines, the character map and the default
// point size. Filled once from a descriptor, a legacy widths file or by code; shared by image
// fonts through a reference count.
class FontData : public DescParserW
{
public:
    FontData();
    ~FontData() override;

    void AddRef() { ++mRefCount; }
    // Deletes the data with its last holder.
    void Release();

    // Reads a descriptor; false only when already loaded. The outcome is mLoaded.
    bool Load(FontHost* host, const std::string& fileName);
    // One unnamed layer over a strip picture described by a widths file.
    bool LoadLegacy(MemoryImage* image, const std::string& widthsFile);

    // True when some glyph of some layer has an advance width: without one every text
    // measures empty and draws nothing (an empty descriptor, or one cut short).
    bool HasGlyphWidths() const;

    // Shows the message with the file, line and command; always false.
    bool ReportError(const std::wstring& message) override;
    bool HandleCommand(const ListDataElement& params) override;
    bool FindLayer(const DataElement* param, FontLayer** layer);
    // Appends a layer and names it; a taken name is reported and the layer stays unnamed.
    FontLayer* AddLayer(FontLayer layer, const std::wstring& name);

    bool mLoaded = false;
    // Changed by the loading thread and the main thread alike.
    std::atomic<int> mRefCount{0};
    FontHost* mApp = nullptr;
    int mDefaultPointSize = 0;
    std::array<uint8_t, 256> mCharMap{};
    std::map<std::string, SharedImageHandle> mImageCache;
    std::list<FontLayer> mLayers;
    std::map<std::wstring, FontLayer*> mLayersByName;
    std::string mFileName;
    std::string mErrorPrefix;

private:
    // The flags a command collects; the first set one names the failure.
    struct Flags
    {
        bool wrongCount = false;
        bool wrongType = false;
        bool sizeMismatch = false;
    };
    using Args = std::vector<const DataElement*>;

    // A command returns false when it failed with its own message; flags report the rest.
    bool ReadInt(const DataElement* param, int* value, Flags& flags);
    bool LayerTags(const Args& args, Flags& flags, bool required);
    bool LayerInt(const Args& args, Flags& flags, int FontLayer::*field);
    bool LayerColor(const Args& args, Flags& flags, Color FontLayer::*field);
    bool PerCharacter(const Args& args, Flags& flags, bool listValues,
                      const std::function<bool(CharData&, const DataElement*, int)>& store);

    bool CmdDefine(const Args& args, Flags& flags);
    bool CmdCreateHorzSpanRectList(const Args& args, Flags& flags);
    bool CmdSetDefaultPointSize(const Args& args, Flags& flags);
    bool CmdSetCharMap(const Args& args, Flags& flags);
    bool CmdCreateLayer(const Args& args, Flags& flags);
    bool CmdCreateLayerFrom(const Args& args, Flags& flags);
    bool CmdLayerRequireTags(const Args& args, Flags& flags);
    bool CmdLayerExcludeTags(const Args& args, Flags& flags);
    bool CmdLayerPointRange(const Args& args, Flags& flags);
    bool CmdLayerSetPointSize(const Args& args, Flags& flags);
    bool CmdLayerSetImage(const Args& args, Flags& flags);
    bool CmdLayerSetDrawMode(const Args& args, Flags& flags);
    bool CmdLayerSetColorMult(const Args& args, Flags& flags);
    bool CmdLayerSetColorAdd(const Args& args, Flags& flags);
    bool CmdLayerSetAscent(const Args& args, Flags& flags);
    bool CmdLayerSetAscentPadding(const Args& args, Flags& flags);
    bool CmdLayerSetLineSpacingOffset(const Args& args, Flags& flags);
    bool CmdLayerSetOffset(const Args& args, Flags& flags);
    bool CmdLayerSetCharWidths(const Args& args, Flags& flags);
    bool CmdLayerSetSpacing(const Args& args, Flags& flags);
    bool CmdLayerSetImageMap(const Args& args, Flags& flags);
    bool CmdLayerSetCharOffsets(const Args& args, Flags& flags);
    bool CmdLayerSetKerningPairs(const Args& args, Flags& flags);
    bool CmdLayerSetBaseOrder(const Args& args, Flags& flags);
    bool CmdLayerSetCharOrders(const Args& args, Flags& flags);
};

} // namespace Zest
