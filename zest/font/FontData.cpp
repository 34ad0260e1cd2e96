/*
 * Fills the tables an image font draws from, either by running a descriptor's commands or by
 * reading a plain list of widths. Load hands the file to the inherited parser, which passes the
 * commands one by one to HandleCommand; that finds the word in a table and runs the matching
 * method. The methods change shared state: the layers, the defines, the character map and the
 * image cache. Order matters, since a layer must exist before a command names it and needs its
 * image before rectangles are mapped onto it. Parameter problems are collected in flags that
 * HandleCommand turns into a message, while other failures report themselves and return false.
 */
#include "zest/font/FontData.h"

#include "zest/font/DataPath.h"
#include "zest/font/FontHost.h"
#include "zest/graphics/MemoryImage.h"
#include "zest/util/PathUtil.h"
#include "zest/util/StringUtil.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>

namespace Zest
{

namespace
{

// Far wider than any strip picture of a widths file.
constexpr int64_t kMaxLegacyStripWidth = 1 << 16;

// Message and command texts are cut to what the error box held.
constexpr size_t kMaxShownText = 255;

// The cut comes after narrowing, so the limit counts chars of the narrow string: 300 of them
// become 255. ReportError cuts the message and the command separately, so a long message cannot
// push the command out.
std::string Shown(const std::wstring& text)
{
    std::string narrow = WStringToString(text);
    if (narrow.size() > kMaxShownText)
        narrow.resize(kMaxShownText);
    return narrow;
}

// The cast is unchecked, so the element must be a text and not a list: test mIsList first. The
// reference lives only as long as the element.
const std::wstring& Text(const DataElement* element)
{
    return static_cast<const SingleDataElementW*>(element)->mString;
}

// Colour factors scaled to 0..255 and truncated; huge values saturate instead of overflowing.
int ScaleColor(double factor)
{
    // The factor is not clamped to the colour range: 0.5 gives 127.5 and so 127, while 1.5 gives
    // 382.
    const double v = std::trunc(factor * 255.0);
    // The comparison is negated so that a NaN, for which any ordering test is false, also ends
    // here instead of reaching the cast, where it would be undefined behaviour.
    if (!(v > std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (v > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}

// The one character of a character parameter, or -1.
int32_t SingleChar(const std::wstring& text)
{
    // Glyph pages are chosen by the code shifted right by 8, so the upper limit keeps the page
    // number within 0 to 255 where wchar_t is wider than 16 bits. Empty and longer texts give -1,
    // which callers detect as a negative value.
    if (text.size() != 1 || static_cast<uint32_t>(text[0]) > 0xFFFF)
        return -1;
    return static_cast<int32_t>(text[0]);
}

} // namespace

// Starts with the identity map, so 65 maps to 65 until a SETCHARMAP command or the letter case
// fallback of LoadLegacy changes an entry.
FontData::FontData()
{
    for (size_t i = 0; i < mCharMap.size(); ++i)
        mCharMap[i] = static_cast<uint8_t>(i);
}

FontData::~FontData() = default;

// The count starts at 0, so a holder must call AddRef before its Release. The atomic decrement
// yields the new value, so just one thread can see it reach 0 and delete. The object must come
// from new, and the caller must not touch it afterwards.
void FontData::Release()
{
    if (--mRefCount == 0)
        delete this;
}

// A true result means only that parsing was attempted. When a command fails, mLoaded stays false,
// but the layers and defines made before it remain.
bool FontData::Load(FontHost* host, const std::string& fileName)
{
    if (mLoaded)
        return false;
    // The host, prefix and file name must be in place before ParseFile: commands that fail during
    // the parse report through the first two, and image paths are taken relative to the folder of
    // the file name.
    mApp = host;
    // ReportError leaves out the line number and command while this is empty, so an error raised
    // before any command is read does not quote one from earlier.
    mCurrentLine.clear();
    mErrorPrefix = "Font Descriptor Error in " + fileName + "\r\n";
    mFileName = fileName;
    mLoaded = ParseFile(fileName);
    return true;
}

// The text holds the width of the space, the ascent, and then pairs of a character and its width.
// The glyphs lie side by side in the strip in the order of the pairs. No host is set here, so
// errors reported on such data are not shown.
bool FontData::LoadLegacy(MemoryImage* image, const std::string& widthsFile)
{
    if (mLoaded)
        return false;
    FontLayer* layer = AddLayer(FontLayer(this), L"");
    layer->mImage = image;
    const int imageHeight = image ? image->GetHeight() : 0;
    // The picture height stands in for the ascent until the second number of the file is read
    // below.
    layer->mGlyphHeight = layer->mAscent = imageHeight;
    std::ifstream in(widthsFile);
    if (!in)
        return false;
    mFileName = widthsFile;
    in >> layer->GlyphForWrite(' ').mWidth >> layer->mAscent;
    // Left edge of the next glyph. With the pairs A 10 and B 8, A takes x 0 to 10, B starts at 10
    // and x ends at 18. The width of the space is not added, as it has no picture in the strip.
    int x = 0;
    while (!in.eof())
    {
        // Extraction skips white space, so a space cannot appear as a pair and gets its width from
        // the head of the file.
        char c = 0;
        in >> c;
        // When only white space is left, the extraction fails and c keeps its 0. Without this test
        // a trailing newline would add a glyph for character 0.
        if (c == 0)
            break;
        int w = 0;
        in >> w;
        // A glyph reaching past the strip is kept: drawing refuses source rectangles outside the
        // picture. Positions far beyond any strip are refused, so that measuring a text stays
        // within an int.
        if (w < 0 || static_cast<int64_t>(x) + w > kMaxLegacyStripWidth)
            return false;
        // Where char is signed, codes above 127 are negative; the cast brings them to 128 to 255
        // and so into the first page.
        CharData& glyph = layer->GlyphForWrite(static_cast<unsigned char>(c));
        glyph.mImageRect = Rect(x, 0, w, imageHeight);
        glyph.mWidth = w;
        x += w;
    }
    // The first page covers the codes below 256, so the loops can index it directly by letter.
    const CharData* page = layer->mGlyphPages[0] ? layer->mGlyphPages[0]->data() : nullptr;
    // A letter without a width borrows its other case: if only 'a' has one, 65 maps to 97. When
    // both or neither have a width the entry stays as it is, so the two loops cannot swap a pair
    // of letters.
    for (int upper = 'A'; page && upper <= 'Z'; ++upper)
        if (page[upper].mWidth == 0 && page[upper + 32].mWidth != 0)
            mCharMap[upper] = static_cast<uint8_t>(upper + 32);
    for (int lower = 'a'; page && lower <= 'z'; ++lower)
        if (page[lower].mWidth == 0 && page[lower - 32].mWidth != 0)
            mCharMap[lower] = static_cast<uint8_t>(lower - 32);
    mLoaded = true;
    return true;
}

// Pages that were not created are null and skipped. The search stops at the first width other than
// zero, and a negative one counts too.
bool FontData::HasGlyphWidths() const
{
    for (const FontLayer& layer : mLayers)
        for (const auto& page : layer.mGlyphPages)
            if (page && std::any_of(page->begin(), page->end(),
                                    [](const CharData& glyph) { return glyph.mWidth != 0; }))
                return true;
    return false;
}

// Without a host the message is dropped. The constant false lets a command fail and report in one
// return statement.
bool FontData::ReportError(const std::wstring& message)
{
    if (!mApp)
        return false;
    std::string text = mErrorPrefix + Shown(message);
    if (!mCurrentLine.empty())
        text += " on Line " + std::to_string(mCurrentLineNum) + ":\r\n\r\n" + Shown(mCurrentLine);
    mApp->ShowFatalError(text);
    return false;
}

// A list fails silently and is left to the caller's flag, while an unknown name is reported here.
// Names are compared in upper case, so whoever adds a layer must pass its name in upper case too.
// On failure the output is null.
bool FontData::FindLayer(const DataElement* param, FontLayer** layer)
{
    *layer = nullptr;
    if (param->mIsList)
        return false;
    const auto it = mLayersByName.find(WStringToUpper(Text(param)));
    if (it == mLayersByName.end())
        return ReportError(L"Undefined Layer");
    *layer = it->second;
    return true;
}

// The layers are kept in a std::list because its elements do not move when more are appended; the
// pointers in mLayersByName and those returned here depend on that. With a taken name the older
// layer keeps it, and the new one is still added and returned.
FontLayer* FontData::AddLayer(FontLayer layer, const std::wstring& name)
{
    FontLayer* added = &mLayers.emplace_back(layer);
    if (!mLayersByName.emplace(name, added).second)
        ReportError(L"Layer Already Exists");
    return added;
}

// The result follows the shared flag and not just this read: once wrongType is set, later calls
// return false even for a good number.
bool FontData::ReadInt(const DataElement* param, int* value, Flags& flags)
{
    if (param->mIsList || !WStringToInt(Text(param), value))
        flags.wrongType = true;
    return !flags.wrongType;
}

// The first element is the command word and the rest are its arguments. For LayerSetAscent Main 12
// the word matches in any case, two arguments are counted, and CmdLayerSetAscent gets Main and 12.
bool FontData::HandleCommand(const ListDataElement& params)
{
    struct Command
    {
        const wchar_t* name;
        // Counts the arguments without the command word. It is checked before the method runs, so
        // the methods index args without testing its size.
        size_t count;
        bool (FontData::*run)(const std::vector<const DataElement*>&, Flags&);
    };
    static const Command kCommands[] = {
        {L"DEFINE", 2, &FontData::CmdDefine},
        {L"CREATEHORZSPANRECTLIST", 3, &FontData::CmdCreateHorzSpanRectList},
        {L"SETDEFAULTPOINTSIZE", 1, &FontData::CmdSetDefaultPointSize},
        {L"SETCHARMAP", 2, &FontData::CmdSetCharMap},
        {L"CREATELAYER", 1, &FontData::CmdCreateLayer},
        {L"CREATELAYERFROM", 2, &FontData::CmdCreateLayerFrom},
        {L"LAYERREQUIRETAGS", 2, &FontData::CmdLayerRequireTags},
        {L"LAYEREXCLUDETAGS", 2, &FontData::CmdLayerExcludeTags},
        {L"LAYERPOINTRANGE", 3, &FontData::CmdLayerPointRange},
        {L"LAYERSETPOINTSIZE", 2, &FontData::CmdLayerSetPointSize},
        {L"LAYERSETIMAGE", 2, &FontData::CmdLayerSetImage},
        {L"LAYERSETDRAWMODE", 2, &FontData::CmdLayerSetDrawMode},
        {L"LAYERSETCOLORMULT", 2, &FontData::CmdLayerSetColorMult},
        {L"LAYERSETCOLORADD", 2, &FontData::CmdLayerSetColorAdd},
        {L"LAYERSETASCENT", 2, &FontData::CmdLayerSetAscent},
        {L"LAYERSETASCENTPADDING", 2, &FontData::CmdLayerSetAscentPadding},
        {L"LAYERSETLINESPACINGOFFSET", 2, &FontData::CmdLayerSetLineSpacingOffset},
        {L"LAYERSETOFFSET", 2, &FontData::CmdLayerSetOffset},
        {L"LAYERSETCHARWIDTHS", 3, &FontData::CmdLayerSetCharWidths},
        {L"LAYERSETSPACING", 2, &FontData::CmdLayerSetSpacing},
        {L"LAYERSETIMAGEMAP", 3, &FontData::CmdLayerSetImageMap},
        {L"LAYERSETCHAROFFSETS", 3, &FontData::CmdLayerSetCharOffsets},
        {L"LAYERSETKERNINGPAIRS", 3, &FontData::CmdLayerSetKerningPairs},
        {L"LAYERSETBASEORDER", 2, &FontData::CmdLayerSetBaseOrder},
        {L"LAYERSETCHARORDERS", 3, &FontData::CmdLayerSetCharOrders},
    };
    const std::wstring word = WStringToUpper(Text(params.mElementVector[0].get()));
    const Command* command = nullptr;
    for (const Command& c : kCommands)
        if (word == c.name)
            command = &c;
    if (!command)
        return ReportError(L"Unknown Command");

    // These pointers are borrowed from params, so a command that keeps a value must store a copy
    // of it.
    std::vector<const DataElement*> args;
    for (size_t i = 1; i < params.mElementVector.size(); ++i)
        args.push_back(params.mElementVector[i].get());
    Flags flags;
    // False from a method means it has already reported its failure, so the flags are not looked
    // at and no second message follows from here.
    if (args.size() != command->count)
        flags.wrongCount = true;
    else if (!(this->*command->run)(args, flags))
        return false;
    // At most one flag is reported, in this order, even if several are set.
    if (flags.wrongCount)
        return ReportError(L"Invalid Number of Parameters");
    if (flags.wrongType)
        return ReportError(L"Invalid Paramater Type");
    if (flags.sizeMismatch)
        return ReportError(L"List Size Mismatch");
    return true;
}

// A list is resolved now, so redefining a name used inside it later does not change the stored
// value. A single text that names a define takes a clone of that value; any other text is stored
// as written.
bool FontData::CmdDefine(const std::vector<const DataElement*>& args, Flags& flags)
{
    if (args[0]->mIsList || IsLiteral(Text(args[0])))
    {
        flags.wrongType = true;
        return true;
    }
    const std::wstring name = WStringToUpper(Text(args[0]));
    // The old value goes before the new one is worked out, so a definition cannot refer to its own
    // earlier value, and the name stays undefined if resolving fails.
    mDefineMap.erase(name);
    std::unique_ptr<DataElement> value;
    if (args[1]->mIsList)
    {
        auto list = std::make_unique<ListDataElement>();
        if (!ResolveList(static_cast<const ListDataElement*>(args[1]), list.get()))
            return false;
        value = std::move(list);
    }
    else if (const DataElement* defined = FindDefine(Text(args[1])))
        value = defined->Clone();
    else
        value = args[1]->Clone();
    mDefineMap[name] = std::move(value);
    return true;
}

// Cuts a row into rectangles laid left to right and defines them as a list. From (0, 5, 100, 12)
// and the widths (10, 8) come (0, 5, 10, 12) and (10, 5, 8, 12). The third number must be present
// but does not bound the row.
bool FontData::CmdCreateHorzSpanRectList(const std::vector<const DataElement*>& args, Flags& flags)
{
    std::vector<int> rect;
    std::vector<int> widths;
    if (args[0]->mIsList || !ReadIntList(args[1], &rect) || rect.size() != 4 ||
        !ReadIntList(args[2], &widths))
    {
        flags.wrongType = true;
        return true;
    }
    auto list = std::make_unique<ListDataElement>();
    // Kept in 64 bits so that adding up many widths cannot overflow an int.
    int64_t x = rect[0];
    for (const int width : widths)
    {
        auto entry = std::make_unique<ListDataElement>();
        // The numbers go back to text because defines hold trees of texts and lists; a command
        // such as LAYERSETIMAGEMAP converts them again when it reads the list.
        for (const int64_t v :
             {x, static_cast<int64_t>(rect[1]), static_cast<int64_t>(width), static_cast<int64_t>(rect[3])})
            entry->mElementVector.push_back(std::make_unique<SingleDataElementW>(std::to_wstring(v)));
        list->mElementVector.push_back(std::move(entry));
        x += width;
    }
    mDefineMap[WStringToUpper(Text(args[0]))] = std::move(list);
    return true;
}

bool FontData::CmdSetDefaultPointSize(const std::vector<const DataElement*>& args, Flags& flags)
{
    // The result can be ignored because a failure is already recorded in the flags.
    ReadInt(args[0], &mDefaultPointSize, flags);
    return true;
}

// Pairs the two lists by position: ('a', 'b') with ('A', 'B') maps 97 to 65 and 98 to 66.
bool FontData::CmdSetCharMap(const std::vector<const DataElement*>& args, Flags& flags)
{
    std::vector<std::wstring> from;
    std::vector<std::wstring> to;
    if (!ReadTextList(args[0], &from) || !ReadTextList(args[1], &to))
    {
        flags.wrongType = true;
        return true;
    }
    if (from.size() != to.size())
    {
        flags.sizeMismatch = true;
        return true;
    }
    // A bad pair does not end the loop, so the good pairs around it are stored even though the
    // command then fails.
    for (size_t i = 0; i < from.size(); ++i)
    {
        const int32_t source = SingleChar(from[i]);
        const int32_t target = SingleChar(to[i]);
        // The map holds one byte per character below 256.
        if (source < 0 || target < 0 || source > 255 || target > 255)
            flags.wrongType = true;
        else
            mCharMap[source] = static_cast<uint8_t>(target);
    }
    return true;
}

bool FontData::CmdCreateLayer(const std::vector<const DataElement*>& args, Flags& flags)
{
    if (args[0]->mIsList)
        flags.wrongType = true;
    else
        AddLayer(FontLayer(this), WStringToUpper(Text(args[0])));
    return true;
}

// The new name comes first and the source second. The source must have been created by an earlier
// command.
bool FontData::CmdCreateLayerFrom(const std::vector<const DataElement*>& args, Flags& flags)
{
    FontLayer* source = nullptr;
    if (args[0]->mIsList || !FindLayer(args[1], &source))
        flags.wrongType = true;
    else
        AddLayer(FontLayer(*source), WStringToUpper(Text(args[0])));
    return true;
}

// Tags are appended, so repeated commands add to the layer's list instead of replacing it. They
// are stored in upper case, and duplicates are kept.
bool FontData::LayerTags(const std::vector<const DataElement*>& args, Flags& flags, bool required)
{
    FontLayer* layer = nullptr;
    std::vector<std::wstring> tags;
    if (!FindLayer(args[0], &layer) || !ReadTextList(args[1], &tags))
    {
        flags.wrongType = true;
        return true;
    }
    auto& target = required ? layer->mRequiredTags : layer->mExcludedTags;
    for (const std::wstring& tag : tags)
        target.push_back(WStringToUpper(tag));
    return true;
}

bool FontData::CmdLayerRequireTags(const std::vector<const DataElement*>& args, Flags& flags)
{
    return LayerTags(args, flags, true);
}

bool FontData::CmdLayerExcludeTags(const std::vector<const DataElement*>& args, Flags& flags)
{
    return LayerTags(args, flags, false);
}

bool FontData::CmdLayerPointRange(const std::vector<const DataElement*>& args, Flags& flags)
{
    FontLayer* layer = nullptr;
    int low = 0;
    int high = 0;
    if (!FindLayer(args[0], &layer) || args[1]->mIsList || args[2]->mIsList ||
        !ReadInt(args[1], &low, flags) || !ReadInt(args[2], &high, flags))
    {
        flags.wrongType = true;
        return true;
    }
    // Stored only after both numbers were read, so a bad parameter leaves the old range whole.
    layer->mMinPointSize = low;
    layer->mMaxPointSize = high;
    return true;
}

// The member pointer picks the field to set. The number is read into a local first, so a bad
// parameter leaves the field untouched; no range is enforced, and negative values are accepted.
bool FontData::LayerInt(const std::vector<const DataElement*>& args, Flags& flags, int FontLayer::*field)
{
    FontLayer* layer = nullptr;
    int value = 0;
    if (!FindLayer(args[0], &layer) || !ReadInt(args[1], &value, flags))
    {
        flags.wrongType = true;
        return true;
    }
    layer->*field = value;
    return true;
}

bool FontData::CmdLayerSetPointSize(const std::vector<const DataElement*>& args, Flags& flags)
{
    return LayerInt(args, flags, &FontLayer::mPointSize);
}

bool FontData::CmdLayerSetAscent(const std::vector<const DataElement*>& args, Flags& flags)
{
    return LayerInt(args, flags, &FontLayer::mAscent);
}

bool FontData::CmdLayerSetAscentPadding(const std::vector<const DataElement*>& args, Flags& flags)
{
    return LayerInt(args, flags, &FontLayer::mAscentPadding);
}

bool FontData::CmdLayerSetLineSpacingOffset(const std::vector<const DataElement*>& args, Flags& flags)
{
    return LayerInt(args, flags, &FontLayer::mLineSpacingOffset);
}

bool FontData::CmdLayerSetSpacing(const std::vector<const DataElement*>& args, Flags& flags)
{
    return LayerInt(args, flags, &FontLayer::mSpacing);
}

bool FontData::CmdLayerSetBaseOrder(const std::vector<const DataElement*>& args, Flags& flags)
{
    return LayerInt(args, flags, &FontLayer::mBaseOrder);
}

// Any number other than 0 or 1 is reported as a wrong parameter type, and the layer keeps its
// mode.
bool FontData::CmdLayerSetDrawMode(const std::vector<const DataElement*>& args, Flags& flags)
{
    FontLayer* layer = nullptr;
    int mode = 0;
    if (!FindLayer(args[0], &layer) || !ReadInt(args[1], &mode, flags) || (mode != 0 && mode != 1))
        flags.wrongType = true;
    else
        layer->mDrawMode = mode;
    return true;
}

// Needs exactly four factors, which are passed on in their given order: (1, 0.5, 0, 1) becomes
// 255, 127, 0, 255.
bool FontData::LayerColor(const std::vector<const DataElement*>& args, Flags& flags, Color FontLayer::*field)
{
    FontLayer* layer = nullptr;
    std::vector<double> values;
    if (!FindLayer(args[0], &layer) || !ReadDoubleList(args[1], &values) || values.size() != 4)
    {
        flags.wrongType = true;
        return true;
    }
    layer->*field =
        Color(ScaleColor(values[0]), ScaleColor(values[1]), ScaleColor(values[2]), ScaleColor(values[3]));
    return true;
}

bool FontData::CmdLayerSetColorMult(const std::vector<const DataElement*>& args, Flags& flags)
{
    return LayerColor(args, flags, &FontLayer::mColorMult);
}

bool FontData::CmdLayerSetColorAdd(const std::vector<const DataElement*>& args, Flags& flags)
{
    return LayerColor(args, flags, &FontLayer::mColorAdd);
}

bool FontData::CmdLayerSetOffset(const std::vector<const DataElement*>& args, Flags& flags)
{
    FontLayer* layer = nullptr;
    std::vector<int> offset;
    if (!FindLayer(args[0], &layer) || !ReadIntList(args[1], &offset) || offset.size() != 2)
    {
        flags.wrongType = true;
        return true;
    }
    layer->mOffsetX = offset[0];
    layer->mOffsetY = offset[1];
    return true;
}

// The file name is taken relative to the descriptor's folder, and a path that DataPath does not
// accept ends the command before the host is asked for anything.
bool FontData::CmdLayerSetImage(const std::vector<const DataElement*>& args, Flags& flags)
{
    FontLayer* layer = nullptr;
    std::wstring file;
    if (!FindLayer(args[0], &layer) || !ReadText(args[1], &file))
    {
        flags.wrongType = true;
        return true;
    }
    std::string path;
    if (!DataPath::Resolve(GetFileDir(mFileName), WStringToString(file), &path))
        return ReportError(L"Image Path Outside The Data Folder");
    // Layers that use the same resolved path share one handle, and the host is asked for it once.
    const auto cached = mImageCache.find(path);
    if (cached != mImageCache.end())
    {
        layer->mImage = cached->second;
        return true;
    }
    bool isNew = false;
    SharedImageHandle handle = mApp ? mApp->GetSharedImage(path, &isNew) : SharedImageHandle();
    MemoryImage* image = handle.GetMemoryImage();
    if (!image)
        return ReportError(L"Failed to Load Image");
    // Only a picture the host reports as new is converted; one that is already shared is left as
    // it stands.
    if (isNew)
        image->Palletize();
    layer->mImage = handle;
    // Reached only after a successful load, so a failed path is not remembered.
    mImageCache[path] = handle;
    return true;
}

// Shared loop of the commands that set one value per character. With listValues the store function
// gets a list element and 0, otherwise a null element and the number. A bad entry sets the flag
// and is skipped, while the other entries are still stored.
bool FontData::PerCharacter(const std::vector<const DataElement*>& args, Flags& flags, bool listValues,
                            const std::function<bool(CharData&, const DataElement*, int)>& store)
{
    FontLayer* layer = nullptr;
    std::vector<std::wstring> chars;
    ListDataElement values;
    std::vector<int> ints;
    if (!FindLayer(args[0], &layer) || !ReadTextList(args[1], &chars) ||
        !(listValues ? ReadList(args[2], &values) : ReadIntList(args[2], &ints)))
    {
        flags.wrongType = true;
        return true;
    }
    const size_t count = listValues ? values.mElementVector.size() : ints.size();
    if (chars.size() != count)
    {
        flags.sizeMismatch = true;
        return true;
    }
    for (size_t i = 0; i < count; ++i)
    {
        const int32_t c = SingleChar(chars[i]);
        if (c < 0)
        {
            flags.wrongType = true;
            continue;
        }
        // Filled aside first, so that a bad entry creates no glyph page.
        const CharData* existing = layer->FindGlyph(static_cast<uint32_t>(c));
        // Starting from the existing glyph keeps the fields that store does not touch, so setting
        // a width does not lose an offset set earlier.
        CharData glyph = existing ? *existing : CharData();
        if (store(glyph, listValues ? values.mElementVector[i].get() : nullptr, listValues ? 0 : ints[i]))
            layer->GlyphForWrite(static_cast<uint32_t>(c)) = glyph;
        else
            flags.wrongType = true;
    }
    return true;
}

bool FontData::CmdLayerSetCharWidths(const std::vector<const DataElement*>& args, Flags& flags)
{
    return PerCharacter(args, flags, false,
                        [](CharData& glyph, const DataElement*, int width)
                        {
                            glyph.mWidth = width;
                            return true;
                        });
}

bool FontData::CmdLayerSetCharOrders(const std::vector<const DataElement*>& args, Flags& flags)
{
    return PerCharacter(args, flags, false,
                        [](CharData& glyph, const DataElement*, int order)
                        {
                            glyph.mOrder = order;
                            return true;
                        });
}

// Each value is itself a list of two numbers, x then y, so the elements are passed on unconverted
// and read here.
bool FontData::CmdLayerSetCharOffsets(const std::vector<const DataElement*>& args, Flags& flags)
{
    return PerCharacter(args, flags, true,
                        [this](CharData& glyph, const DataElement* value, int)
                        {
                            std::vector<int> offset;
                            if (!ReadIntList(value, &offset) || offset.size() != 2)
                                return false;
                            glyph.mOffsetX = offset[0];
                            glyph.mOffsetY = offset[1];
                            return true;
                        });
}

// The image must be set first, because the rectangles are checked against its size.
bool FontData::CmdLayerSetImageMap(const std::vector<const DataElement*>& args, Flags& flags)
{
    FontLayer* layer = nullptr;
    std::vector<std::wstring> chars;
    ListDataElement rects;
    if (!FindLayer(args[0], &layer) || !ReadTextList(args[1], &chars) || !ReadList(args[2], &rects))
    {
        flags.wrongType = true;
        return true;
    }
    if (chars.size() != rects.mElementVector.size())
    {
        flags.sizeMismatch = true;
        return true;
    }
    const Image* image = layer->mImage;
    if (!image)
        return ReportError(L"Layer image not set");
    // With 64 bits the sums of position and size cannot overflow. In a picture 100 wide, x 90 with
    // width 10 reaches 100 and fits, while width 11 is refused.
    const int64_t width = image->GetWidth();
    const int64_t height = image->GetHeight();
    for (size_t i = 0; i < chars.size(); ++i)
    {
        const int32_t c = SingleChar(chars[i]);
        std::vector<int> r;
        if (c < 0 || !ReadIntList(rects.mElementVector[i].get(), &r) || r.size() != 4)
        {
            flags.wrongType = true;
            continue;
        }
        // Negative sizes are refused too: they would draw from outside the picture.
        if (r[0] < 0 || r[1] < 0 || r[2] < 0 || r[3] < 0 || r[0] + static_cast<int64_t>(r[2]) > width ||
            r[1] + static_cast<int64_t>(r[3]) > height)
            return ReportError(L"Image rectangle out of bounds");
        layer->GlyphForWrite(static_cast<uint32_t>(c)).mImageRect = Rect(r[0], r[1], r[2], r[3]);
    }
    layer->UpdateGlyphHeight();
    return true;
}

// A pair is a text of two characters: for AV with -2 the offset is stored in the glyph of A under
// the code of V.
bool FontData::CmdLayerSetKerningPairs(const std::vector<const DataElement*>& args, Flags& flags)
{
    FontLayer* layer = nullptr;
    std::vector<std::wstring> pairs;
    std::vector<int> offsets;
    if (!FindLayer(args[0], &layer) || !ReadTextList(args[1], &pairs) || !ReadIntList(args[2], &offsets))
    {
        flags.wrongType = true;
        return true;
    }
    if (pairs.size() != offsets.size())
    {
        flags.sizeMismatch = true;
        return true;
    }
    for (size_t i = 0; i < pairs.size(); ++i)
    {
        const std::wstring& pair = pairs[i];
        if (pair.size() != 2 || static_cast<uint32_t>(pair[0]) > 0xFFFF ||
            static_cast<uint32_t>(pair[1]) > 0xFFFF)
        {
            flags.wrongType = true;
            continue;
        }
        // The test is for the whole page of 256 codes and not for the single glyph. Commands that
        // create glyphs should come before this one, since a missing page ends it with the
        // remaining pairs unread.
        if (!layer->mGlyphPages[static_cast<uint32_t>(pair[0]) >> 8])
        {
            flags.wrongType = false;
            return true;
        }
        // Offsets are held as signed bytes: -2 is masked to 254 and the cast makes it -2 again.
        // Values from -128 to 127 come through unchanged.
        layer->GlyphForWrite(static_cast<uint32_t>(pair[0])).mKerning[static_cast<uint16_t>(pair[1])] =
            static_cast<int8_t>(offsets[i] & 0xFF);
    }
    return true;
}

} // namespace Zest
