#include "RequiredKeys.h"

namespace datacheck
{

namespace
{

using S = RequiredKey::Source;

void Add(std::vector<RequiredKey>& table, S source, const std::string& prefix,
         std::initializer_list<const char*> names, const std::string& suffix = "")
{
    for (const char* name : names)
        table.push_back({source, prefix + name + suffix});
}

std::vector<RequiredKey> Build()
{
    std::vector<RequiredKey> t;
    t.push_back({S::Text, "root/app/@title"});
    Add(t, S::Picture, "data/cursors/",
        {"normal", "gather_product", "select", "select_helper", "pour", "attack", "buy", "sell", "talk",
         "helper_pour"});
    Add(t, S::Property, "root/cursors/",
        {"normal", "gather_product", "select", "select_helper", "pour", "attack", "buy", "sell", "talk",
         "helper_pour"},
        "/@offset");
    // The logo screen shows each skin path that names a picture; the check of every "path" value
    // finds the pictures.
    Add(t, S::Skin, "root/logo/", {"publisher_large", "publisher2_large", "developer_large"}, "/@path");
    Add(t, S::Group, "", {"Loading", "Common"});
    t.push_back({S::Image, "root/loading/progress"});
    t.push_back({S::Skin, "root/loading/progress/@position"});
    t.push_back({S::Font, "root/loading/font"});
    t.push_back({S::Text, "root/loading/@text"});
    // Every screen loads the group of its skin path.
    Add(t, S::Group, "root/", {"main_menu", "select_user", "new_user", "message_screen"});
    Add(t, S::Image, "root/", {"main_menu", "select_user", "new_user"}, "/background");
    Add(t, S::Property, "root/button_styles/", {"menu", "normal", "version"}, "/@normal_font");
    Add(t, S::Text, "root/button/",
        {"game_adventure", "options", "menu_highscores", "menu_exit", "menu_trophy_room", "ok", "cancel",
         "yes", "no", "new_user", "delete"},
        "/@label");
    Add(t, S::Skin, "root/main_menu/",
        {"adventure", "options", "highscores", "exit", "trophy_room", "version"}, "/@position");
    t.push_back({S::Skin, "root/main_menu/logoff/@button_style"});
    t.push_back({S::Text, "root/main_welcome/@text"});
    t.push_back({S::Text, "root/main_change_user/@text"});
    t.push_back({S::Property, "root/main_menu/logotype/@image"});
    Add(t, S::Text, "root/headers/@", {"select_user", "enter_new_user_name"});
    t.push_back({S::Skin, "root/select_user/list_box/@position"});
    t.push_back({S::Skin, "root/select_user/list_box/@dimensions"});
    t.push_back({S::Font, "root/select_user/list_box/font"});
    t.push_back({S::Text, "root/delete_confirmation/@text"});
    t.push_back({S::Skin, "root/new_user/edit/@position"});
    t.push_back({S::Skin, "root/new_user/edit/@dimensions"});
    t.push_back({S::Font, "data/fonts/stat_control_fonts_1.txt"});
    t.push_back({S::Picture, "data/main_menu/dialog_roll"});
    // The tutorial balloon of a hint shows "root/tutorial/@" + the hint's name: the names the game
    // queues, the power-ups and storage units of the farm shop among them (the shop hints a
    // power-up by its own name when its first level comes on sale). A tutorial screen places its
    // balloon from the hint's own node: without it the balloon would stand in the top left corner
    // over the statistics panel.
    for (const char* hint : {"owl",
                             "altar",
                             "neptun",
                             "horn",
                             "clock",
                             "barrel",
                             "box",
                             "well",
                             "new_ridge",
                             "start_day",
                             "water",
                             "flower",
                             "helper",
                             "prize",
                             "first_no_room",
                             "first_no_water",
                             "first_vegetation_dead",
                             "full_bouquet",
                             "town_talker",
                             "bug_0",
                             "bug_1",
                             "bug_2"})
    {
        t.push_back({S::Text, std::string("root/tutorial/@") + hint});
        t.push_back({S::Property, std::string("root/tutorial/") + hint + "/@baloon_pos"});
    }
    // Hints shown in a balloon of their own screen's making.
    Add(t, S::Text, "root/tutorial/@", {"level_up", "first_town", "game_fin", "game_quests_done"});
    return t;
}

} // namespace

const std::vector<RequiredKey>& RequiredKeys()
{
    static const std::vector<RequiredKey> table = Build();
    return table;
}

} // namespace datacheck
