/*
 * Tests the bridge between the property managers and an external property window library, with a
 * fake library in its place. Calls go out through PropertyWindow::instance() and land in the
 * fake's records, while edits and queries come back through the PropertyWndCallback that the
 * bridge hands over. A test that needs the library installs a PropertyWindowLibrary before it
 * touches the bridge, since the outcome of the lookup is kept. The bridge is one shared instance,
 * so it is released between tests. The last test covers the text form of a window message on its
 * own.
 */
#include "lumo/editor/PropertyWindow.h"

#include "lumo/config/WindowMessage.h"
#include "lumo/editor/FakePropertyWindow.h"
#include "lumo/editor/PropertyWndCallback.h"
#include "lumo/editor/WindowMessageText.h"
#include "lumo/properties/PropertyManagersFixture.h"
#include "tavok/properties/TempFiles.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <stdexcept>

namespace tavok::lumo
{
namespace
{

class PropertyWindowTest : public test::PropertyManagersTest
{
protected:
    // The body runs before the base fixture is torn down, so the bridge goes while the managers it
    // listens to still exist. Without the release the next test would get an instance tied to
    // these managers.
    ~PropertyWindowTest() override { PropertyWindow::release(); }

    // Reads the sets by index, as the external window would, so the result also shows that
    // properties_count and properties_at agree on the range.
    std::vector<std::string> names()
    {
        PropertyWndCallback& callback = PropertyWindow::instance().callback();
        std::vector<std::string> all;
        for (int i = 0; i < callback.properties_count(); ++i)
            all.push_back(callback.properties_at(i)->name());
        return all;
    }
};

TEST_F(PropertyWindowTest, WithoutTheLibraryEveryOperationAnswersNotAvailable)
{
    test::PropertyWindowLibrary library(nullptr);
    PropertyWindow& window = PropertyWindow::instance();
    window.show();
    EXPECT_FALSE(window.is_shown());
    std::vector<properties::Properties*> selection;
    EXPECT_FALSE(window.get_selection(selection));
    EXPECT_TRUE(selection.empty());
    window.set_properties(common.create_properties("root/x"), {1, 2});
    window.hide();
    EXPECT_FALSE(window.is_available());
    // The failed lookup is remembered: several calls above run into it, yet the loader is asked a
    // single time.
    EXPECT_EQ(library.modules.asked, (std::vector<std::string>{"property_wnd"})) << "looked for once";
}

TEST_F(PropertyWindowTest, ALibraryWithoutTheEntryIsNotAvailableAndIsUnloaded)
{
    test::PropertyWindowLibrary library(nullptr);
    // The library can be loaded but offers only a foreign name, so the lookup of the entry fails
    // after the load has succeeded. The load count stays at 1 until the release gives it back.
    library.modules.libraries["property_wnd"]["something_else"] = nullptr;
    EXPECT_FALSE(PropertyWindow::instance().is_available());
    EXPECT_EQ(library.modules.loaded, 1);
    PropertyWindow::release();
    EXPECT_EQ(library.modules.loaded, 0);
}

TEST_F(PropertyWindowTest, TheLibraryGetsTheCallbackAndIsToldOfShowsSelectionsAndChanges)
{
    test::FakePropertyWindow fake;
    test::PropertyWindowLibrary library(&fake);
    properties::Properties* sign = common.create_properties("root/sign");
    properties::Properties* twin = lang.create_properties("root/sign");
    properties::Properties* alone = lang.create_properties("root/alone");
    put(common, "root/sign", "position", "1; 2");

    PropertyWindow& window = PropertyWindow::instance();
    ASSERT_TRUE(window.is_available());
    EXPECT_EQ(fake.callback, &window.callback());
    window.show();
    EXPECT_TRUE(window.is_shown());
    window.hide();
    EXPECT_FALSE(window.is_shown());

    fake.selection = {twin, sign};
    std::vector<properties::Properties*> selection{alone};
    EXPECT_TRUE(window.get_selection(selection));
    EXPECT_EQ(selection, (std::vector<properties::Properties*>{alone, twin, sign})) << "appended in order";

    // Sets of the same name in the two managers are opened together, the one asked for in front:
    // sign gives {sign, twin}, twin gives {twin, sign}, and alone has no counterpart.
    window.set_properties(sign, {30, 40});
    window.set_properties(twin, {0, 0});
    window.set_properties(alone, {0, 0});
    ASSERT_EQ(fake.opened.size(), 3u);
    EXPECT_EQ(fake.opened[0].sets, (std::vector<properties::Properties*>{sign, twin}));
    EXPECT_EQ(fake.opened[0].x, 30);
    EXPECT_EQ(fake.opened[1].sets, (std::vector<properties::Properties*>{twin, sign}));
    EXPECT_EQ(fake.opened[2].sets, (std::vector<properties::Properties*>{alone}));

    // The value was "1; 2", so the first call is a change. The second writes the same text and
    // must add no further "changed" event to the list below.
    fake.callback->set_value(sign->find("position"), "5; 6");
    fake.callback->set_value(sign->find("position"), "5; 6");
    common.create_properties("root/new");
    {
        const properties::PropertyHolder holder(lang, "root/alone");
    }
    EXPECT_EQ(fake.events,
              (std::vector<std::string>{"show", "hide", "changed position = 5; 6", "added root/new",
                                        "holder+ root/alone", "holder- root/alone"}));

    // Released by hand while fake is still alive, so that the cleared callback can be read from
    // it.
    PropertyWindow::release();
    EXPECT_EQ(fake.callback, nullptr) << "told before the library goes";
    EXPECT_EQ(library.modules.loaded, 0);
}

TEST_F(PropertyWindowTest, TheCallbackListsEverySetAndFollowsHolders)
{
    common.create_properties("root/b");
    common.create_properties("root/a");
    lang.create_properties("root/c");
    const properties::PropertyHolder early(common, "root/a");
    PropertyWndCallback& callback = PropertyWindow::instance().callback();
    lang.create_properties("root/d");
    // The order goes by name and not by creation: root/b was made before root/a. root/d came after
    // the callback existed and is listed too. Four entries make 0 to 3 the valid indices.
    EXPECT_EQ(names(), (std::vector<std::string>{"root/a", "root/b", "root/c", "root/d"}));
    EXPECT_THROW(callback.properties_at(4), std::out_of_range);
    EXPECT_THROW(callback.properties_at(-1), std::out_of_range);
    EXPECT_EQ(callback.find_property("root/a", "x"), nullptr);

    properties::Properties* b = common.find_properties("root/b");
    EXPECT_TRUE(callback.has_holders(common.find_properties("root/a"))) << "a holder bound before the bridge";
    EXPECT_FALSE(callback.has_holders(b));
    {
        const properties::PropertyHolder first(common, "root/b");
        const properties::PropertyHolder second(common, "root/b");
        EXPECT_TRUE(callback.has_holders(b));
    }
    EXPECT_FALSE(callback.has_holders(b)) << "bound and unbound again leaves no count";
}

TEST_F(PropertyWindowTest, CopyPropertiesRenamesThePrefixInTheChosenManagers)
{
    put(common, "root/shop/a/icon", "position", "1; 2");
    put(common, "root/shop/a/icon", "color", "1; 2; 3");
    put(lang, "root/shop/a/title", "font", "big");
    put(common, "root/market/b", "x", "1");
    put(common, "root/market/a/icon", "position", "9; 9");
    put(common, "root/market/a/icon", "kept", "yes");
    PropertyWndCallback& callback = PropertyWindow::instance().callback();

    // Each set keeps the rest of its path, so root/shop/a/icon goes to root/market/a/icon.
    // Properties are merged one by one: position is replaced, color is new, and kept has no source
    // and survives. It is enough that common holds the target prefix; lang has no set there, yet
    // its title is copied within lang.
    callback.copy_properties("root/shop/a", "root/market/a");
    EXPECT_EQ(text(common, "root/market/a/icon", "position"), "1; 2") << "overwritten";
    EXPECT_EQ(text(common, "root/market/a/icon", "color"), "1; 2; 3") << "added";
    EXPECT_EQ(text(common, "root/market/a/icon", "kept"), "yes");
    EXPECT_EQ(text(lang, "root/market/a/title", "font"), "big") << "a language set stays a language set";
    EXPECT_EQ(text(common, "root/shop/a/icon", "position"), "1; 2") << "the source stays";
    EXPECT_TRUE(common.is_modified());
    EXPECT_TRUE(lang.is_modified());

    callback.copy_properties("root/shop", "root/nowhere");
    EXPECT_EQ(common.find_properties("root/nowhere/a/icon"), nullptr) << "no manager holds the target prefix";
}

TEST_F(PropertyWindowTest, RemovePropertiesTakesTheNameOutOfTheListAndEveryManager)
{
    put(common, "root/gone", "x", "1");
    put(lang, "root/gone", "y", "2");
    put(common, "root/stays", "x", "1");
    PropertyWndCallback& callback = PropertyWindow::instance().callback();
    callback.remove_properties("root/gone");
    EXPECT_EQ(names(), (std::vector<std::string>{"root/stays"}));
    EXPECT_EQ(common.find_properties("root/gone"), nullptr);
    EXPECT_EQ(lang.find_properties("root/gone"), nullptr);
}

TEST_F(PropertyWindowTest, SaveAllWritesTheModifiedManagers)
{
    tavok::test::TempDir dir;
    LumoPropertyManager& file_backed =
        registry.create_manager(common_property_manager_id, dir.path("common.xml"));
    put(file_backed, "root/x", "a", "1");
    file_backed.set_modified();
    PropertyWindow::instance().callback().save_all();
    EXPECT_FALSE(file_backed.is_modified());
    // A cleared flag alone would not prove a write, so the file is opened as well.
    std::ifstream written(dir.path("common.xml"));
    EXPECT_TRUE(written.good());
}

TEST(WindowMessageText, WritesTheThreeNumbersInDecimal)
{
    std::ostringstream out;
    // The stream is put in hex to show that the writer does not depend on its state: 0x201 must
    // still come out as 513. The trailing dot shows that the call returns the stream for chaining.
    out << std::hex;
    write_window_message(out, WindowMessage(0x201, 1, -5)) << ".";
    EXPECT_EQ(out.str(), "{ message = 513, wparam = 1, lparam = -5 }.");
}

} // namespace
} // namespace tavok::lumo
