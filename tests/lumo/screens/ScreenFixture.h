#pragma once

#include "lumo/controls/Control.h"
#include "lumo/controls/Control_Impl_.h"
#include "lumo/resource/ResourceManager.h"
#include "lumo/screens/BasicScreen.h"
#include "lumo/screens/ScreenControl.h"
#include "lumo/screens/ScreenSystem.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/xml/PropertyManagerRegistry.h"
#include "tavok/properties/TempFiles.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/MemoryImage.h"
#include "zest/widget/WidgetHost.h"
#include "zest/widget/WidgetManager.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tavok::lumo::screen_test
{

// Screens of the fixture skin: a menu with a picture background whose common skin asks for
// the grey drawer, a dialog of a fixed size, a screen sized by its picture, and screens whose
// drawer fades at once or is not enabled.
inline const char* const skin_xml = R"(<?xml version="1.0" encoding="utf-8"?>
<root>
  <menu position="0,0" dimensions="800,600">
    <background-image path="images/menu.png"/>
  </menu>
  <dialog dimensions="200,100">
    <background-image path="images/dialog.png"/>
  </dialog>
  <picture>
    <background-image path="images/picture.png"/>
  </picture>
  <instant dimensions="800,600"/>
  <plain dimensions="800,600"/>
</root>
)";

inline const char* const common_skin_xml = R"(<?xml version="1.0" encoding="utf-8"?>
<root>
  <menu><InactiveScreenDrawer><BlackAndWhite enabled="true" alpha_inc_time="0.5"/></InactiveScreenDrawer></menu>
  <dialog><InactiveScreenDrawer><BlackAndWhite enabled="TRUE"/></InactiveScreenDrawer></dialog>
  <instant><InactiveScreenDrawer><BlackAndWhite enabled="true" alpha_inc_time="0"/></InactiveScreenDrawer></instant>
  <plain><InactiveScreenDrawer><BlackAndWhite alpha_inc_time="0.5"/></InactiveScreenDrawer></plain>
</root>
)";

// Every screen path is a resource group, empty here.
inline const char* const manifest_xml = R"(<ResourceManifest>
  <Resources id="root/menu"/><Resources id="root/dialog"/><Resources id="root/picture"/>
  <Resources id="root/instant"/><Resources id="root/plain"/>
</ResourceManifest>)";

inline uint32_t argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    return a << 24 | r << 16 | g << 8 | b;
}

// Each colour channel within a tolerance: every blend over the cleared image rounds down by a
// step.
inline testing::AssertionResult near_colour(uint32_t pixel, uint32_t expected, int tolerance = 1)
{
    for (int shift : {16, 8, 0})
        if (std::abs(int(pixel >> shift & 0xFF) - int(expected >> shift & 0xFF)) > tolerance)
            return testing::AssertionFailure() << std::hex << pixel << " is not near " << expected;
    return testing::AssertionSuccess();
}

// The pictures of the fixture skin, plain colours.
inline const std::map<std::string, std::pair<uint32_t, std::pair<int, int>>>& pictures()
{
    static const std::map<std::string, std::pair<uint32_t, std::pair<int, int>>> all = {
        {"data/images/menu.png", {argb(255, 30, 90, 150), {800, 600}}},
        {"data/images/dialog.png", {argb(255, 240, 200, 40), {100, 50}}},
        {"data/images/picture.png", {argb(255, 10, 20, 31), {320, 240}}},
    };
    return all;
}

inline std::shared_ptr<Zest::Image> load_picture(const std::string& path)
{
    const auto found = pictures().find(path);
    if (found == pictures().end())
        return {};
    const auto [colour, size] = found->second;
    std::vector<uint32_t> bits(size_t(size.first) * size.second, colour);
    auto image = std::make_shared<Zest::MemoryImage>();
    image->SetBits(bits.data(), size.first, size.second);
    image->mFilePath = path;
    return image;
}

class Host : public Zest::WidgetHost
{
public:
    void SetWidgetCursor(int) override {}
    bool DrawsWith3D() const override { return false; }
};

// Both skins of the fixture, an 800 x 600 screen, and a screen system over a widget root.
class ScreenFixture : public testing::Test
{
protected:
    ScreenFixture() : resources(nullptr), widgets(&host), system(widgets, resources)
    {
        registry.create_manager(common_property_manager_id, "");
        registry.create_manager(lang_property_manager_id, "");
        set_property_manager_registry(&registry);
        tavok::test::write_file(dir.path("skin.xml"), skin_xml);
        tavok::test::write_file(dir.path("common_skin.xml"), common_skin_xml);
        tavok::test::write_file(dir.path("texts.xml"), "<texts/>");
        tavok::test::write_file(dir.path("resource.xml"), manifest_xml);
        tavok::test::write_file(dir.path("resource_en.xml"), "<ResourceManifest/>");
        set_resources_file_name(dir.path("resource.xml"));
        set_skin_file_name(dir.path("skin.xml").c_str());
        set_common_skin_file_name(dir.path("common_skin.xml").c_str());
        set_language_file_name(dir.path("texts.xml").c_str());
        set_skin_language("en");
        set_screen_size(800, 600);
        widgets.Resize(Zest::Rect(0, 0, 800, 600), Zest::Rect(0, 0, 800, 600));
        create_skin(resources);
        create_common_skin(resources);
        skin()->set_image_loader(load_picture);
        common_skin()->set_image_loader(load_picture);
    }
    ~ScreenFixture() override
    {
        release_skins();
        set_resources_file_name("properties/resources.xml");
        set_skin_file_name("");
        set_common_skin_file_name("");
        set_language_file_name("");
        set_skin_language("");
        set_screen_size(0, 0);
        set_property_manager_registry(nullptr);
    }

    static Zest::Widget* widget_of(const Control& control) { return control.impl(); }

    // The colour at a point of the screen's control tree drawn alone into a cleared frame.
    static uint32_t drawn_at(BasicScreen& screen, int x, int y)
    {
        Zest::MemoryImage image;
        image.Create(800, 600);
        image.ClearBits();
        Zest::Graphics graphics(&image);
        screen.control().draw_at(&graphics, 0, 0);
        return image.GetBits()[size_t(y) * 800 + x];
    }

    // The widget root's children, bottom first.
    std::vector<Zest::Widget*> root_children() const
    {
        return std::vector<Zest::Widget*>(widgets.mWidgets.begin(), widgets.mWidgets.end());
    }

    tavok::test::TempDir dir;
    PropertyManagerRegistry registry;
    ResourceManager resources;
    Host host;
    Zest::WidgetManager widgets;
    ScreenSystem system;
};

} // namespace tavok::lumo::screen_test
