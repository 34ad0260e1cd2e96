// Loads arbitrary bytes as a font descriptor, then measures and draws with whatever loaded.
#include "FuzzInputFile.h"
#include "zest/app/SharedImage.h"
#include "zest/display/DDImage.h"
#include "zest/font/FontData.h"
#include "zest/font/FontHost.h"
#include "zest/font/ImageFont.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/ImageHost.h"
#include "zest/graphics/MemoryImage.h"

#include <cstdint>
#include <string>
#include <vector>

namespace
{

// Every picture a descriptor names is the same 64 x 32 image.
class Host : public Zest::FontHost
{
public:
    Host()
    {
        shared.mImage = new Zest::DDImage();
        const std::vector<uint32_t> bits(64 * 32, 0x80FFFFFF);
        shared.mImage->SetBits(bits.data(), 64, 32);
    }
    Zest::SharedImageHandle GetSharedImage(const std::string& path, bool* isNew) override
    {
        *isNew = false;
        // A path containing "missing" gets an empty handle, so a descriptor can also lead the
        // loader to a picture that is not there.
        return path.find("missing") == std::string::npos ? Zest::SharedImageHandle(&shared)
                                                         : Zest::SharedImageHandle();
    }
    void ShowFatalError(const std::string&) override {}
    void Warn(const std::string&) override {}
    Zest::MemoryImage* CopyImage(Zest::Image* image) override
    {
        // The cast is unchecked, so it relies on the caller passing a picture that really is a
        // MemoryImage.
        return new Zest::MemoryImage(*static_cast<Zest::MemoryImage*>(image));
    }
    Zest::ImageHost* GetImageHost() override { return &Zest::GetImageHost(); }

    Zest::SharedImage shared;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Built once and kept for the whole run, since every font is given its address; the shared
    // picture is made a single time.
    static Host host;
    const FuzzInputFile input("fuzz_font_", ".txt", data, size);
    Zest::ImageFont font(&host, input.path());
    if (!font.mData->mLoaded)
        return 0;
    // Besides ASCII the text holds U+00E9 and U+0410, so characters that a descriptor may not
    // define are asked for too.
    const std::wstring text = L"AaBb 09 \x00E9\x0410";
    font.StringWidth(text);
    font.StringWidthA("Ab\xE9");
    // Size and tag change after the first measuring, so the drawing below runs with altered
    // settings instead of those just measured.
    font.SetPointSize(font.GetPointSize() + 3);
    font.AddTag("bold");
    Zest::MemoryImage canvas;
    canvas.Create(64, 32);
    Zest::Graphics g(&canvas);
    font.DrawString(&g, 2, 20, text, Zest::Color(255, 255, 255), Zest::Rect());
    return 0;
}
