#include "AppTestSupport.h"
#include "platform/d3d/RecordingDirect3D.h"
#include "zest/d3d/D3DError.h"
#include "zest/display/DDImage.h"
#include "zest/display/DDInterface.h"

namespace
{

using app_test::AppFixture;
using app_test::TestApp;
using namespace platform::d3d;

class AppDirect3DTest : public AppFixture
{
protected:
    AppDirect3DTest() : app(app_test::FreshFolder("d3d"))
    {
        set_library(&d3d.library());
        // The error text is global, so one left by an earlier test would otherwise be carried into
        // this one.
        Zest::gD3DErrorText.clear();
        app.width = 800;
        app.height = 600;
        app.appSettings.key = "Tavolabs07\\Sunvaletide";
    }
    ~AppDirect3DTest() override { set_library(nullptr); }

    // Reads the stored error, or gives an empty string if there is none. The length goes in as the
    // buffer size, and strnlen stops at the terminator or at the returned length, so the text may
    // come with or without a final zero.
    std::string RuntimeError()
    {
        uint8_t text[256] = {};
        uint32_t type = 0, length = sizeof text;
        if (!app.RegistryRead("Test3D\\RuntimeError", &type, text, &length))
            return {};
        return std::string(reinterpret_cast<const char*>(text),
                           strnlen(reinterpret_cast<const char*>(text), length));
    }

    // Declared before app and so destroyed after it.
    RecordingDirect3D d3d;
    TestApp app;
};

TEST_F(AppDirect3DTest, StartsOnTheDirect3DRoadWhenTheDeviceOpens)
{
    app.Init();
    ASSERT_TRUE(app.Is3DAccelerated());
    Zest::DDImage* screen = app.Display()->GetScreenImage();
    EXPECT_TRUE(screen->IsDrawnBy3D());
    screen->FillRect(Zest::Rect(0, 0, 10, 10), Zest::Color(255, 0, 0), 0);
    app.PresentScreen(nullptr);
    EXPECT_EQ(d3d.count("Present"), 1);
    EXPECT_TRUE(app.Is3DAccelerated());
}

TEST_F(AppDirect3DTest, FallsBackToSoftwareWhenNoDeviceOpens)
{
    // The failure is set before Init, so the device never opens.
    d3d.fail("CreateDevice", D3DERR_NOTAVAILABLE);
    app.Init();
    EXPECT_FALSE(app.Is3DAccelerated());
    ASSERT_NE(app.Display(), nullptr);
    EXPECT_TRUE(app.Display()->mReady);
    EXPECT_NE(app.Display()->mDrawSurface, nullptr) << "the software road draws";
    EXPECT_EQ(RuntimeError(), "CreateDevice: D3DERR_NOTAVAILABLE");
}

TEST_F(AppDirect3DTest, FailedCallInAFrameGoesBackToSoftware)
{
    app.Init();
    ASSERT_TRUE(app.Is3DAccelerated());
    // Set after Init, so the device opens normally and the failure first strikes while drawing.
    d3d.fail("DrawPrimitiveUP", D3DERR_INVALIDCALL);
    app.Display()->GetScreenImage()->FillRect(Zest::Rect(0, 0, 10, 10), Zest::Color(255, 0, 0), 0);
    app.PresentScreen(nullptr);
    EXPECT_FALSE(app.Is3DAccelerated());
    EXPECT_TRUE(app.Display()->mReady);
    EXPECT_EQ(RuntimeError(), "DrawPrimitive (Rect): D3DERR_INVALIDCALL");
    // The switch gives the display a screen image for software drawing, and the widget manager
    // must point at that same image, or widgets would draw where nothing is shown.
    EXPECT_EQ(app.widgetManager->mImage, static_cast<Zest::MemoryImage*>(app.Display()->GetScreenImage()));
}

} // namespace
