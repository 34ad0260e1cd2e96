/*
 * Carries out the developer keys: KeyDown reads the held modifiers and starts the matching tool,
 * or changes the application's settings directly. Screenshots and the image dump both turn memory
 * images into pictures through PictureOf and save them below the application-data folder. The dump
 * first collects figures and pictures under the locks, then sorts and writes without them. The
 * timer state, a flag with a start and a total, is shared by the F2 key and the public timing
 * methods.
 */
#include "zest/devtools/DeveloperTools.h"

#include "platform/files/FileSearch.h"
#include "platform/window/MessageIds.h"
#include "zest/app/ZestAppBase.h"
#include "zest/devtools/ModValRegistry.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/MemoryImage.h"
#include "zest/imagefile/Image.h"
#include "zest/imagefile/JpegCodec.h"
#include "zest/imagefile/PngCodec.h"
#include "zest/sound/SoundManager.h"
#include "zest/util/CriticalSectionLock.h"
#include "zest/util/PathUtil.h"
#include "zest/util/StringUtil.h"
#include "zest/util/SystemUtil.h"
#include "zest/widget/WidgetManager.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <memory>
#include <vector>

namespace Zest
{
namespace
{
using namespace platform;
using namespace platform::msg;

constexpr int kThumbSize = 64;

// The 32-bit pixels of a drawn image as a picture to save; empty without pixels.
std::unique_ptr<ImageLib::Image> PictureOf(MemoryImage& image)
{
    const int w = image.GetWidth();
    const int h = image.GetHeight();
    // Checked before the picture is allocated, so a size the image library does not accept ends
    // here with null.
    if (!ImageLib::Image::SizeAllowed(w, h))
        return nullptr;
    const uint32_t* bits = image.GetBits();
    if (bits == nullptr)
        return nullptr;
    auto picture = std::make_unique<ImageLib::Image>(w, h);
    // The cast comes before the multiplication, so the pixel count is computed as size_t and not
    // as int.
    std::copy(bits, bits + static_cast<size_t>(w) * h, picture->GetBits());
    return picture;
}

// Memory figures of one image, by column of the dump, with what its row and files show.
struct ImageMemory
{
    int width = 0;
    int height = 0;
    bool isVolatile = false;
    bool forcedAlpha = false;
    bool hasAlpha = false;
    bool hasTrans = false;
    std::string filePath;
    // Null when the image had no pixels to give; its row is still listed, but no files are
    // written.
    std::unique_ptr<ImageLib::Image> picture;
    // Bytes per buffer, worked out from the image's size and from which buffers exist; 0 for an
    // absent one.
    int64_t bits = 0, palettized = 0, nativeAlpha = 0, rlAlpha = 0, rlAdditive = 0;
    int64_t Total() const { return bits + palettized + nativeAlpha + rlAlpha + rlAdditive; }
};

// Taken while the image set is locked, so the image cannot go meanwhile; the picture is a copy's.
ImageMemory MemoryOf(MemoryImage& image)
{
    ImageMemory m;
    m.width = image.GetWidth();
    m.height = image.GetHeight();
    m.isVolatile = image.mVolatile;
    m.forcedAlpha = image.mForcedAlphaFlags;
    m.hasAlpha = image.mHasAlpha;
    m.hasTrans = image.mHasTrans;
    m.filePath = image.mFilePath;
    // Widened before multiplying, so a large image does not overflow int.
    const int64_t n = static_cast<int64_t>(m.width) * m.height;
    m.bits = image.mBits ? 4 * n : 0;
    // One index byte per pixel plus a table of 256 colours at 4 bytes: a 64 x 64 image counts 4096
    // + 1024 = 5120.
    m.palettized = image.mColorTable ? n + 1024 : 0;
    // With a colour table the alpha data is counted as another 256-entry table, otherwise as 4
    // bytes per pixel.
    m.nativeAlpha = image.mNativeAlphaData ? (image.mColorTable ? 1024 : 4 * n) : 0;
    m.rlAlpha = image.mRLAlphaData ? n : 0;
    m.rlAdditive = image.mRLAdditiveData ? n : 0;
    // PictureOf asks for the pixels of this copy, after the figures were taken, and not of the
    // image the program draws with.
    MemoryImage copy(image);
    m.picture = PictureOf(copy);
    return m;
}

// The text goes in unescaped, because callers pass markup such as "&nbsp;" and "<BR>".
std::string Cell(const std::string& text)
{
    return "<TD>" + text + "</TD>";
}

std::string BytesCell(const char* label, int64_t bytes)
{
    // A zero shows as a non-breaking space, since browsers may draw a truly empty cell without its
    // border.
    return Cell(bytes != 0 ? std::string(label) + "<BR>" + std::to_string(bytes) : std::string("&nbsp;"));
}

std::string FlagCell(bool on, const char* label)
{
    return Cell(on ? label : "&nbsp;");
}
} // namespace

bool DeveloperTools::KeyDown(int key)
{
    const auto& keys = app_.widgetManager->mKeyDown;
    const bool shift = keys[VK_SHIFT];
    const bool ctrl = keys[VK_CONTROL];
    const bool alt = keys[VK_MENU];
    switch (key)
    {
    case 'R':
        // When Reload returns false all held keys are forgotten, Alt included. The key itself is
        // not consumed in either case.
        if (alt && !ModValRegistry::Instance().Reload())
            app_.widgetManager->mKeyDown.fill(false);
        return false;
    case VK_F2:
        if (perfEnabled_)
        {
            // Stopped before the box opens, so the time the box stays on screen is not measured;
            // the application's timing is reset after it closes.
            StopPerfTiming();
            ShowBox(GetPerfResults(), "Perf Results");
            app_.ResetTiming(false);
        }
        else
        {
            // The reset comes first, so that it is not part of the measured time.
            app_.ResetTiming(false);
            StartPerfTiming();
        }
        return false;
    case VK_F3:
        if (shift)
        {
            // With Shift the display is switched on, never off, and its mode alternates between 0
            // and 1.
            app_.showFps = true;
            app_.fpsOverlayMode = (app_.fpsOverlayMode + 1) % 2;
        }
        else
            app_.showFps = !app_.showFps;
        // Everything is redrawn, so the display appears or vanishes even where no widget had
        // changed.
        app_.widgetManager->MarkAllDirty();
        return false;
    case VK_F8:
        if (shift)
        {
            app_.Set3DAcceleration(!app_.Is3DAccelerated(), true);
            // The state is asked again after the switch, so the box tells what took effect and not
            // what was requested.
            ShowBox(FormatString("3D-Mode: %s", app_.Is3DAccelerated() ? "ON" : "OFF"), "Mode Switch");
        }
        else
            ShowVideoStats();
        return true;
    case VK_F10:
        // Ctrl toggles quarter speed. 0.25 is exact in binary, so the comparison is reliable; a
        // multiplier with another value also becomes 0.25.
        if (ctrl)
            app_.frame.updateMultiplier = app_.frame.updateMultiplier == 0.25 ? 1.0 : 0.25;
        else if (shift)
        {
            app_.stepMode = 0;
            app_.ResetTiming(false);
        }
        else
            app_.stepMode = 1;
        return true;
    case VK_F11:
        if (shift)
            DumpImages();
        else
            TakeScreenshot();
        return true;
    default:
        return false;
    }
}

int DeveloperTools::ShowBox(const std::string& text, const std::string& title)
{
    return app_.MsgBox(text, title, 0);
}

int DeveloperTools::NextScreenshotNumber(const std::string& folder)
{
    int largest = 0;
    FileSearch search;
    FindData found;
    for (bool more = search.First(folder + "*.png", found); more; more = search.Next(found))
    {
        // The name is rebuilt from the scanned number and compared, because sscanf is lenient:
        // "image007.png" scans as 7 but does not count.
        int number = 0;
        char rest = 0;
        // "image" + number + ".png" exactly.
        if (std::sscanf(found.file_name.c_str(), "image%d.pn%c", &number, &rest) == 2 && rest == 'g' &&
            found.file_name == "image" + std::to_string(number) + ".png")
            largest = std::max(largest, number);
    }
    // Gaps are not filled: with images 1, 2 and 9 the next is 10.
    return largest + 1;
}

std::string DeveloperTools::TakeScreenshot()
{
    const std::string folder = GetAppDataFolder() + "_screenshots/";
    MakeDirectories(folder);
    const std::string path = folder + "image" + std::to_string(NextScreenshotNumber(folder)) + ".png";

    MemoryImage image;
    image.Create(app_.width, app_.height);
    // Cleared to zero, so pixels that no widget draws have a defined value. Without a widget
    // manager the whole picture stays zero.
    if (image.GetBits() != nullptr)
        std::fill(image.GetBits(), image.GetBits() + static_cast<size_t>(app_.width) * app_.height, 0u);
    if (app_.widgetManager)
    {
        // The inner block ends the Graphics before the image's pixels are read for saving.
        Graphics g(&image);
        app_.widgetManager->DrawWidgetsTo(&g);
    }
    const auto picture = PictureOf(image);
    // No pixels, a refused size and a failed save all end in an empty path, and the timing is then
    // not reset.
    if (!picture || !SavePNG(path, *picture))
        return {};
    app_.ResetTiming(false);
    return path;
}

void DeveloperTools::DumpImages()
{
    // Only inside its own folder of the application data.
    const std::string folder = GetAppDataFolder() + "_dump/";
    // The previous dump goes first, so images from an earlier, longer list do not linger beside
    // the new page.
    DeleteFolderTree(folder);
    MakeDirectories(folder);
    std::ofstream html(folder + "imagelist.html", std::ios::binary);
    if (!html)
        return;
    const std::time_t now = std::time(nullptr);
    html << "<HTML><BODY BGCOLOR=EEEEFF><CENTER><FONT SIZE=+2><B>" << std::asctime(std::localtime(&now))
         << "</B></FONT><BR>";

    // The application's whole image set, read under its lock; the display's lock is taken first,
    // in the order the shared-image purge takes both, since a copy's end reaches the display.
    std::vector<ImageMemory> images;
    {
        // The locks last only for this block. Sorting, encoding and writing work on the collected
        // copies, so other threads are not held up by the files.
        CriticalSectionLock displayLock(app_.displayController.Lock());
        app_.ForEachMemoryImage([&](MemoryImage& image) { images.push_back(MemoryOf(image)); });
    }
    // Largest total first; images of equal size keep the order in which they were visited.
    std::stable_sort(images.begin(), images.end(),
                     [](const ImageMemory& a, const ImageMemory& b) { return a.Total() > b.Total(); });
    ImageMemory sum;
    int64_t total = 0;
    for (const ImageMemory& m : images)
    {
        total += m.Total();
        sum.bits += m.bits;
        sum.palettized += m.palettized;
        sum.nativeAlpha += m.nativeAlpha;
        sum.rlAlpha += m.rlAlpha;
        sum.rlAdditive += m.rlAdditive;
    }
    html << "Total Image Allocation: " << total << " bytes<BR>"
         << "<TABLE BORDER=1 CELLSPACING=0 CELLPADDING=4>";

    for (size_t k = 0; k < images.size(); ++k)
    {
        const ImageMemory& m = images[k];
        // The number is the rank after sorting, so img0000.png belongs to the image with the
        // largest total.
        const std::string imageName = FormatString("img%04d.png", static_cast<int>(k));
        const std::string thumbName = FormatString("thumb%04d.jpg", static_cast<int>(k));
        html << "<TR>"
             << "<TD><A HREF=" << imageName << "><IMG SRC=" << thumbName << " WIDTH=" << kThumbSize
             << " HEIGHT=" << kThumbSize << "></A></TD>"
             << "<TD ALIGN=RIGHT>"
             << FormatString("%d x %d<BR>%s bytes", m.width, m.height, std::to_string(m.Total()).c_str())
             << "</TD>" << BytesCell("mBits", m.bits) << BytesCell("Palletized", m.palettized)
             << Cell("&nbsp;") << Cell("&nbsp;") << FlagCell(m.isVolatile, "Volatile")
             << FlagCell(m.forcedAlpha, "Forced") << FlagCell(m.hasAlpha, "HasAlpha")
             << FlagCell(m.hasTrans, "HasTrans") << BytesCell("NativeAlpha", m.nativeAlpha)
             << BytesCell("RLAlpha", m.rlAlpha) << BytesCell("RLAdditive", m.rlAdditive)
             << Cell(m.filePath.empty() ? "&nbsp;" : m.filePath) << "</TR>";

        if (!m.picture)
            continue;
        const ImageLib::Image& picture = *m.picture;
        ImageLib::Image thumb(kThumbSize, kThumbSize);
        // Kept in 64 bits for the products in the sampling below. Width and height are scaled
        // separately, so the thumbnail is stretched to a square.
        const int64_t w = picture.GetWidth();
        const int64_t h = picture.GetHeight();
        for (int y = 0; y < kThumbSize; ++y)
            for (int x = 0; x < kThumbSize; ++x)
            {
                // The source pixel under the thumbnail pixel's centre.
                const int64_t sx = (w * (2 * x + 1)) / (2 * kThumbSize);
                // With h = 128, y = 0 gives row 1 and y = 63 gives row 127. As 2 * y + 1 stays
                // below 2 * kThumbSize, the row stays below h, even for a picture one pixel high.
                const int64_t sy = (h * (2 * y + 1)) / (2 * kThumbSize);
                thumb.GetBits()[y * kThumbSize + x] = picture.GetBits()[sy * w + sx];
            }
        SaveJPEG(folder + thumbName, thumb, 80);
        SavePNG(folder + imageName, picture);
    }
    // Fourteen cells in the order of the image rows, so that each sum stands under its column; a
    // column added above needs one here too.
    html << "<TR>" << Cell("Totals") << Cell(std::to_string(total)) << Cell(std::to_string(sum.bits))
         << Cell(std::to_string(sum.palettized)) << Cell("0") << Cell("0") << Cell("&nbsp;") << Cell("&nbsp;")
         << Cell("&nbsp;") << Cell("&nbsp;") << Cell(std::to_string(sum.nativeAlpha))
         << Cell(std::to_string(sum.rlAlpha)) << Cell(std::to_string(sum.rlAdditive)) << Cell("&nbsp;")
         << "</TR>";
    html << "</TABLE></CENTER></BODY></HTML>";
}

void DeveloperTools::ShowVideoStats()
{
    const int images = static_cast<int>(app_.GetMemoryImageCount());
    SoundManager* sounds = app_.sound.Manager();
    // Only the 3D state and the counts of images and sounds are measured; the recommendation and
    // the memory figures are fixed text.
    std::string text = FormatString("3D-Mode is %s (3D is %s on this system)\r\n\r\n",
                                    app_.Is3DAccelerated() ? "On" : "Off", "Recommended");
    text += FormatString("Num Images: %d\r\n", images);
    // There may be no sound manager, which counts as no sounds.
    text += FormatString("Num Sounds: %d\r\n", sounds != nullptr ? sounds->GetNumSounds() : 0);
    text += "Video Memory: 0/0 KB\r\nTexture Memory: 0 KB\r\n";
    for (const char* format : {"A8R8G8B8", "A4R4G4B4", "R5G6B5", "Palette8"})
        text += FormatString("%s: 0 - 0 KB\r\n", format);
    ShowBox(text, "Video Stats");
}

void DeveloperTools::StartPerfTiming()
{
    perfEnabled_ = true;
    // The steady clock is not moved by changes to the system time, so the difference cannot jump.
    perfStart_ = std::chrono::steady_clock::now();
}

void DeveloperTools::StopPerfTiming()
{
    perfEnabled_ = false;
    perfTotalMs_ =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - perfStart_).count();
}

std::string DeveloperTools::GetPerfResults() const
{
    // Shows the total of the last completed measurement: while one is running this is still the
    // earlier value, or 0 before the first stop.
    return FormatString("Total Time: %.2f\n", perfTotalMs_);
}

} // namespace Zest
