#pragma once

namespace tavok::sunvale
{

// What the menu dialogs share of their look.

// The button style of a dialog's buttons.
inline constexpr const char* menu_button_style = "root/button_styles/normal";
// How long a dialog takes to fade in and out.
inline constexpr float menu_fade_seconds = 0.25f;
// The rolled parchment behind the message and question dialogs.
inline constexpr const char* menu_dialog_picture = "data/main_menu/dialog_roll";

} // namespace tavok::sunvale
