/*
 * Places what the farm shop shows as boxes on the screen and reports text that does not fit, boxes
 * that leave the screen and boxes that cover each other. Check runs CheckLocation for the numbered
 * locations, then the pest hints, the helper's hint and the sell card. CheckLocation gathers
 * panels, buttons, beds, plants, statues and scenery into one list, which Clashes compares pair by
 * pair. Sizes come from the picture and font callbacks, positions from the XML files. The member
 * shop_ prefixes the helpers' faults, so each check sets or clears it before calling them.
 */
#include "ShopLayoutCheck.h"

#include "DialogTextCheck.h"
#include "sunvale/hints/BalloonPlace.h"
#include "zest/util/StringUtil.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>

namespace datacheck
{
namespace
{

// The screen the boxes are held against. A box may end exactly on these numbers, as its right and
// bottom edges are exclusive.
constexpr int screenWidth = 800;
constexpr int screenHeight = 600;
// The shop puts a bed's button set this far below the middle of the bed's picture.
constexpr int bedSetDrop = 20;
// The dearest price a sell row shows: three digits.
constexpr int mostShownPrice = 999;
// The height a line of the sell card's price takes.
constexpr int priceHeight = 14;
// The room kept free after a sell row's count and price, so "10" and "3 each" never read as one
// number and a price's last letter is not lost under the Sell button drawn next to it.
constexpr int textGap = 4;
// The room a sell row's last button keeps from the panel's frame, which lies on the row's end.
constexpr int frameRoom = 4;
// The game screen's balloons keep their tail this far from their corner.
constexpr int wellBalloonTail = 20;
// A pest queues its hint this long after it comes onto the field.
constexpr float pestHintSeconds = 3.0f;
// The pest that a wave brings up from under the ground beside a planted bed; a thief walks.
const std::string burrowingPest = "krot";
// The seed list opens this far below the pointer, and keeps this room between its seeds.
constexpr int seedListDrop = 3;
constexpr int seedColumnGap = 5;
// The steps in which a pest's way is followed.
constexpr int pestStep = 5;
// The spots of the farm's way map, which the helper stands on and walks between.
constexpr int wayStepX = 25;
constexpr int wayStepY = 15;

// The names of a list such as "romashka; tulip".
std::vector<std::string> Words(std::string list)
{
    // Semicolons become blanks first, so one scan splits at both and a run such as "; " yields no
    // empty word. An empty or blank list gives no words.
    std::replace(list.begin(), list.end(), ';', ' ');
    std::vector<std::string> words;
    for (size_t at = 0; at < list.size();)
    {
        const size_t begin = list.find_first_not_of(" \t\r\n", at);
        if (begin == std::string::npos)
            break;
        // The last word has no separator behind it: find_first_of then gives npos, which the
        // minimum turns into the end of the text.
        const size_t end = std::min(list.find_first_of(" \t\r\n", begin), list.size());
        words.push_back(list.substr(begin, end - begin));
        at = end;
    }
    return words;
}

// Reads the first two numbers of a value such as "120, 45". Fewer than two numbers give (0, 0), so
// an absent position reads as the origin and an absent size as empty, without a fault.
std::pair<int, int> Pair(const std::string& text)
{
    const std::vector<int> numbers = ValueNumbers(text);
    return numbers.size() >= 2 ? std::pair(numbers[0], numbers[1]) : std::pair(0, 0);
}

// The smallest box that holds both. The far edges are compared as x + width and turned back into a
// size at the end: (0, 0, 10 x 10) and (5, -5, 10 x 10) give (0, -5, 15 x 15).
ShopLayoutCheck::Box Union(const ShopLayoutCheck::Box& a, const ShopLayoutCheck::Box& b)
{
    const int x = std::min(a.x, b.x);
    const int y = std::min(a.y, b.y);
    return {x, y, std::max(a.x + a.width, b.x + b.width) - x, std::max(a.y + a.height, b.y + b.height) - y};
}

// Cuts the extension, as the picture lookup is asked without one. A dot in front of the last slash
// belongs to a folder, so "data/v1.2/bed" stays whole while "data/bed.png" becomes "data/bed".
std::string WithoutExtension(const std::string& path)
{
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    return dot == std::string::npos || (slash != std::string::npos && dot < slash) ? path
                                                                                   : path.substr(0, dot);
}

// An absent attribute and an empty one look the same to the callers. The static empty string gives
// the returned reference something that outlives the call.
const std::string& Attribute(const XmlElement& element, const std::string& name)
{
    static const std::string none;
    const auto it = element.attributes.find(name);
    return it == element.attributes.end() ? none : it->second;
}

bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool EndsWith(const std::string& text, const std::string& suffix)
{
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::wstring Replaced(std::wstring text, const std::wstring& key, const std::wstring& value)
{
    // The search goes on behind the inserted value, so a value that contains the key itself is not
    // replaced again and the loop ends.
    for (size_t at = text.find(key); at != std::wstring::npos; at = text.find(key, at + value.size()))
        text.replace(at, key.size(), value);
    return text;
}

ShopLayoutCheck::Box BoxOf(const tavok::sunvale::BalloonPlace& place, int width, int height)
{
    return {place.x, place.y, width, height};
}

// The frame a tooltip puts around its content, from the common skin: its borders on each side.
std::pair<int, int> FrameRoom(const XmlValues& common, const std::string& tooltip)
{
    // The result is what the frame adds to the content's width and height, not where the content
    // starts: borders of 10 left, 12 right, 8 top and 8 bottom give (22, 16).
    const std::string border = tooltip + "/border/@";
    const auto side = [&](const char* name) { return std::atoi(common.Get(border + name).c_str()); };
    return {side("left") + side("right"), side("top") + side("bottom")};
}

} // namespace

// The comparisons are strict, so boxes that merely touch do not overlap: (0, 0, 10 x 10) and (10,
// 0, 5 x 5) are apart. A box without a size still counts when its point lies strictly inside the
// other.
bool ShopLayoutCheck::Box::Overlaps(const Box& other) const
{
    return x < other.x + other.width && other.x < x + width && y < other.y + other.height &&
           other.y < y + height;
}

// Shared edges count as contained, unlike in Overlaps, so a button flush with its panel's border
// is still inside it.
bool ShopLayoutCheck::Box::Contains(const Box& other) const
{
    return other.x >= x && other.y >= y && other.x + other.width <= x + width &&
           other.y + other.height <= y + height;
}

bool ShopLayoutCheck::Box::InsideScreen() const
{
    return x >= 0 && y >= 0 && x + width <= screenWidth && y + height <= screenHeight;
}

std::string ShopLayoutCheck::Box::Text() const
{
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(width) + " x " +
           std::to_string(height) + ")";
}

// Makes one line of text for each piece that leaves the screen and for each pair that overlaps
// without leave. It knows nothing of the shop itself: the owner, alternative, apart and scenery
// marks on the pieces decide which pairs are let off, so a new kind of piece needs the right marks
// rather than a new case here.
std::vector<std::string> ShopLayoutCheck::Clashes(const std::vector<Piece>& pieces)
{
    std::vector<std::string> clashes;
    for (const Piece& piece : pieces)
        if (!piece.box.InsideScreen())
            clashes.push_back(piece.name + " " + piece.box.Text() + " runs off the " +
                              std::to_string(screenWidth) + " x " + std::to_string(screenHeight) + " screen");
    // The second index starts behind the first, so a pair is told once and no piece is compared
    // with itself.
    for (size_t i = 0; i < pieces.size(); ++i)
        for (size_t j = i + 1; j < pieces.size(); ++j)
        {
            const Piece& a = pieces[i];
            const Piece& b = pieces[j];
            // Pieces of one owner belong together, such as a bed and the button set drawn over it.
            // An empty owner matches nothing, so two ownerless buttons are still compared.
            if (!a.owner.empty() && a.owner == b.owner)
                continue;
            // Pieces with the same alternative never show at the same time, such as the barrel
            // panels of two different places.
            if (!a.alternative.empty() && a.alternative == b.alternative)
                continue;
            // Pieces of scenery may cover each other, as pictures of a landscape do, but a statue
            // standing on a bed or its plant is still told. Both orders are asked for because the
            // pair comes in list order.
            const bool statueOnBed = (a.statue && (b.bed || b.plant)) || ((a.bed || a.plant) && b.statue);
            // The apart list names owners whose pieces are gone by the time this one shows. It may
            // hang on either side of the pair, so both are searched.
            if ((a.scenery && b.scenery && !statueOnBed) ||
                std::find(a.apart.begin(), a.apart.end(), b.owner) != a.apart.end() ||
                std::find(b.apart.begin(), b.apart.end(), a.owner) != b.apart.end())
                continue;
            if (a.box.Overlaps(b.box))
                clashes.push_back(a.name + " " + a.box.Text() + " overlaps " + b.name + " " + b.box.Text());
        }
    return clashes;
}

// The files are read once here and kept for the checks that follow. lang_ is read through root_
// and layoutFile_, and members are initialised in the order the class declares them, so those two
// must be declared ahead of it. properties.xml is kept in two forms: values looked up by path, and
// the elements in sequence, which Beds walks.
ShopLayoutCheck::ShopLayoutCheck(std::string root, const std::string& language, PictureSize pictures,
                                 TextWidth widths, ImagePath images, LineMetrics lines, FaultSink fault)
    : root_(std::move(root)), layoutFile_("xml/properties_" + language + ".xml"),
      pictures_(std::move(pictures)), widths_(std::move(widths)), images_(std::move(images)),
      lines_(std::move(lines)), fault_(std::move(fault)), lang_(XmlValues::Read(root_ + "/" + layoutFile_)),
      properties_(XmlValues::Read(root_ + "/xml/properties.xml")),
      skin_(XmlValues::Read(root_ + "/xml/" + language + "/skin_" + language + ".xml")),
      texts_(XmlValues::Read(root_ + "/xml/" + language + "/" + language + ".xml")),
      common_(XmlValues::Read(root_ + "/xml/common_skin.xml")),
      propertyElements_(ReadXmlElements(root_ + "/xml/properties.xml"))
{
}

void ShopLayoutCheck::Check()
{
    // Locations count from 1 and the first number without a file ends the run, so they must be
    // numbered without a gap: with 1, 2 and 4 present, 4 is not reached.
    for (int n = 1; std::filesystem::exists(root_ + "/xml/locations/location_" + std::to_string(n) + ".xml");
         ++n)
        CheckLocation("location_" + std::to_string(n));
    // These come after the locations because they set shop_ anew; none of them belongs to a single
    // location's shop.
    CheckPestHints();
    CheckHelperHint();
    CheckSellCard();
}

// Turns a picture into a box at the given place. A picture that is not found is reported here, so
// callers just leave the piece out when they get nothing and need no message of their own.
std::optional<ShopLayoutCheck::Box> ShopLayoutCheck::Picture(const std::string& where,
                                                             const std::string& path, int x, int y)
{
    const std::optional<std::pair<int, int>> size = pictures_(WithoutExtension(path));
    if (!size)
    {
        fault_(layoutFile_, shop_ + where + ": no picture at \"" + path + "\"");
        return std::nullopt;
    }
    return Box{x, y, size->first, size->second};
}

// Measures text in a font and reports an unknown font here. Callers that measure in a loop use
// widths_ directly, so that one missing font is not told over and over.
std::optional<int> ShopLayoutCheck::Width(const std::string& where, const std::string& fontId,
                                          const std::wstring& text)
{
    const std::optional<int> width = widths_(fontId, text);
    if (!width)
        fault_(layoutFile_, shop_ + where + ": no font \"" + fontId + "\"");
    return width;
}

// Works out the box a button takes and checks on the way that its label fits. The picture and font
// names come from the language's layout file and the label from its texts, so both can differ
// between languages. Without a picture there is no box; without a font the picture alone is the
// box, since Width has already told the fault.
std::optional<ShopLayoutCheck::Box> ShopLayoutCheck::Button(const std::string& where, const std::string& path,
                                                            const std::string& style, int x, int y,
                                                            const std::string& labelKey)
{
    const std::string back = lang_.Get(path + "/@back_image");
    if (back.empty())
    {
        fault_(layoutFile_, shop_ + where + ": the button " + path + " has no picture");
        return std::nullopt;
    }
    const std::optional<Box> picture = Picture(where, back, x, y);
    if (!picture)
        return std::nullopt;
    // The label is measured in the normal font of the given style, so the caller must pass the
    // style the screen really gives the button.
    const std::wstring label = Zest::StringToWString(texts_.Get(labelKey));
    const std::optional<int> width =
        Width(where, lang_.Get("root/button_styles/" + style + "/@normal_font"), label);
    if (!width)
        return picture;
    // The label starts this far from the picture's left edge. On a picture 90 wide, an offset of
    // 10 and a label of 85 end at 95 and are told; a label of 80 ends exactly at 90 and fits. A
    // negative offset sticks out on the left and is told too.
    const int offset = Pair(lang_.Get(path + "/@back_offset")).first;
    if (offset < 0 || offset + *width > picture->width)
        fault_(layoutFile_, shop_ + where + ": the label \"" + Zest::WStringToString(label) + "\" (" +
                                std::to_string(*width) + " wide, at " + std::to_string(offset) +
                                ") does not fit its button of " + std::to_string(picture->width) + " (" +
                                path + ")");
    // A label wider than the picture widens the box, so the later overlap test sees the text as
    // well. The offset is not added: a label of 100 on a picture of 90 gives 100.
    return Box{x, y, std::max(picture->width, *width), picture->height};
}

std::wstring ShopLayoutCheck::PriceText(int price) const
{
    // Grouped by threes with the delimiter, as the shop formats a price.
    std::string digits = std::to_string(price);
    const std::string delimiter = texts_.Get("root/delimiter/@text");
    // The delimiters go in from the right, so the positions still to come stay valid: with a
    // comma, 1234567 first becomes 1234,567 and then 1,234,567. Stopping above 0 keeps one from
    // standing in front of the first digit, as in 100.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<size_t>(at), delimiter);
    return Replaced(Zest::StringToWString(texts_.Get("root/shop_screen_farm/price/@text")), L"%price%",
                    Zest::StringToWString(digits));
}

// Measures a finished price text against the box the layout gives it. A node without a font is
// taken as a price this panel does not have and passes in silence, which lets Panel try several
// node names on any panel. A price exactly as wide as its box fits.
void ShopLayoutCheck::PriceFits(const std::string& where, const std::string& path, const std::wstring& price)
{
    if (!lang_.Has(path + "/@font"))
        return;
    const std::optional<int> width = Width(where, lang_.Get(path + "/@font"), price);
    const int room = Pair(lang_.Get(path + "/@dimensions")).first;
    if (width && *width > room)
        fault_(layoutFile_, shop_ + where + ": the price \"" + Zest::WStringToString(price) + "\" (" +
                                std::to_string(*width) + " wide) does not fit its box of " +
                                std::to_string(room) + " (" + path + ")");
}

// Adds a panel to the pieces, with those of its buttons that stick out, and measures its price
// texts. Of the panel passed in, the box gives just the top left corner, which is why callers pass
// a size of 0 x 0; its name, owner and alternative are handed on. The buttons are pairs of a node
// name and a label key, and one node may come several times with different labels.
void ShopLayoutCheck::Panel(std::vector<Piece>& pieces, const Piece& panel, const std::string& path,
                            const std::vector<std::pair<std::string, std::string>>& buttons,
                            const std::wstring& price)
{
    // The panel may show any of these pictures, depending on what can be bought, so its box is the
    // one that holds them all. Names that are absent are skipped.
    std::optional<Box> box;
    for (const char* image : {"buy_img", "cant_buy_img", "buy_veg_img"})
        if (const std::string picture = lang_.Get(path + "/@" + image); !picture.empty())
            if (const std::optional<Box> found = Picture(panel.name, picture, panel.box.x, panel.box.y))
                box = box ? Union(*box, *found) : *found;
    // Without a picture there is no size to place buttons by, so the buttons and prices are left
    // unmeasured as well.
    if (!box)
        return;
    // A storage's panel takes the size its data gives it.
    if (lang_.Has(path + "/@dimensions") && lang_.Has(path + "/@offset"))
    {
        // The size from the data replaces the pictures' size but not the corner, which the caller
        // has already moved by the offset.
        const auto [width, height] = Pair(lang_.Get(path + "/@dimensions"));
        box->width = width;
        box->height = height;
    }
    Piece whole = panel;
    whole.box = *box;
    pieces.push_back(whole);
    for (const auto& [button, label] : buttons)
    {
        // Button positions count from the panel's corner, so a panel at (200, 100) with a button
        // at (15, 60) puts it at (215, 160).
        const auto [bx, by] = Pair(lang_.Get(path + "/" + button + "/@position"));
        // A button inside its panel clashes where the panel does; one that sticks out is a piece.
        if (const std::optional<Box> found =
                Button(panel.name, path + "/" + button, "shop", box->x + bx, box->y + by, label);
            found && !box->Contains(*found))
            pieces.push_back(
                {panel.name + "'s " + texts_.Get(label) + " button", *found, panel.owner, panel.alternative});
    }
    // Different kinds of panel name their price node differently. The names a panel lacks drop out
    // in PriceFits.
    for (const char* text : {"/price", "/sell_veg_price", "/buy_ridge_price"})
        PriceFits(panel.name, path + text, price);
}

// Checks one location's shop in three stages: collect a piece for whatever the shop can show, let
// Clashes compare them, then hold the well's balloons against the beds and plants. The farm file
// tells what is on offer, and panels of things not offered are left out. The collecting code and
// Scenery must use the same owner names, such as "well" or "barrel2", or a panel would be told to
// clash with the very thing it sells.
void ShopLayoutCheck::CheckLocation(const std::string& location)
{
    const std::string farmFile = "xml/locations/" + location + ".xml";
    const std::vector<XmlElement> farm = ReadXmlElements(root_ + "/" + farmFile);
    std::vector<std::string> offers;
    for (const XmlElement& element : farm)
        if (element.path == "farm/shop/buy")
            for (const std::string& offer : Words(Attribute(element, "items")))
                offers.push_back(offer);
    const auto offered = [&](const char* key)
    { return std::find(offers.begin(), offers.end(), key) != offers.end(); };

    // The widest price this shop shows: the power-ups' levels and the storages' places.
    int widest = 0;
    // The slash at the end keeps location_1 from also matching the entries of location_10.
    const std::string powerUps = "root/shop/" + location + "/";
    for (const auto& [key, value] : properties_.Values())
        if (StartsWith(key, powerUps) && EndsWith(key, "@price"))
            widest = std::max(widest, std::atoi(value.c_str()));
    for (const XmlElement& element : farm)
        widest = std::max(widest, std::atoi(Attribute(element, "price").c_str()));
    // One text, made of the highest price found, stands for the prices of this shop's panels, so
    // each panel is tested with the longest number it might have to show.
    const std::wstring price = PriceText(widest);

    const std::string where = location + "'s farm shop";
    // Set before the first helper call, as Picture, Width, Button and Beds put it in front of
    // their faults.
    shop_ = where + ": ";
    const std::string panels = "root/locations/" + location + "/shop_control/click_obj_buttons/";
    std::vector<Piece> pieces;

    // The position comes from the skin while the picture and the label's offset come from the
    // layout file. The first letter picks the label: "to_town" uses to_town_from_shop, "start_day"
    // uses start_new_day. Without an owner, these buttons are compared with whatever else is on
    // the screen.
    for (const char* name : {"to_town", "start_day"})
    {
        const auto [x, y] = Pair(skin_.Get(std::string("root/shop_screen_farm/") + name + "/@position"));
        const std::string label = name[0] == 't' ? "to_town_from_shop" : "start_new_day";
        if (const std::optional<Box> box = Button(where, std::string("root/shop_screen_farm/") + name,
                                                  "normal", x, y, "root/button/" + label + "/@label"))
            pieces.push_back({std::string("the ") + name + " button", *box, "", ""});
    }
    // These two controls are boxes given by the skin's own dimensions, so no picture is looked up
    // for them.
    for (const char* name : {"item_stat", "whether_time_ctrl"})
    {
        const std::string path = std::string("root/game_screen/") + name;
        const auto [x, y] = Pair(skin_.Get(path + "/@position"));
        const auto [width, height] = Pair(skin_.Get(path + "/@dimensions"));
        pieces.push_back({std::string("the ") + name, {x, y, width, height}, "", ""});
    }

    if (offered("well"))
    {
        // The well's one button changes its label with what it sells, so each text whose key
        // begins with buy_well is measured on the same button node.
        std::vector<std::pair<std::string, std::string>> labels;
        for (const auto& [key, value] : texts_.Values())
            if (StartsWith(key, "root/button/buy_well"))
                labels.emplace_back("button", key);
        const auto [x, y] = Pair(lang_.Get(panels + "well/@position"));
        Panel(pieces, {"the well's panel", {x, y, 0, 0}, "well", ""}, panels + "well", labels, price);
    }

    // A storage offers its next unit at each place bought with money, one place at a time.
    const struct
    {
        const char* key;
        const char* unit;
        const char* buy;
        const char* button;
        const char* other;
        const char* otherButton;
    } storages[] = {{"water_storage", "barrel", "buy_barrel", "root/button/buy_barrel/@label", "buy_water",
                     "root/button/shop_button_buy_water/@label"},
                    {"product_storage", "box", "buy_box", "root/button/buy_box/@label", "sell_prod",
                     "root/button/shop_button_sell_prod/@label"}};
    // The two storages work alike and differ in names alone. Each has one buying panel that moves
    // from place to place, and a second panel at a fixed position.
    for (const auto& storage : storages)
    {
        if (!offered(storage.key))
            continue;
        const std::string path = panels + storage.key + "/" + storage.buy;
        const auto [dx, dy] = Pair(lang_.Get(path + "/@offset"));
        int place = 0;
        for (const XmlElement& element : farm)
        {
            if (element.path != std::string("farm/") + storage.key + "/place")
                continue;
            // Places are counted before the price is looked at, so free ones get a number too.
            // Scenery counts the same way, and its owner names match these only as long as both
            // do.
            ++place;
            if (std::atoi(Attribute(element, "price").c_str()) > 0)
            {
                const auto [x, y] = Pair(Attribute(element, "position"));
                // The panel hangs on the place by the offset: a place at (100, 50) and an offset
                // of (10, -20) put it at (110, 30). The unit's name as the alternative keeps the
                // panels of one storage from being compared with each other.
                Panel(pieces,
                      {"the " + std::string(storage.unit) + " panel at place " + std::to_string(place),
                       {x + dx, y + dy, 0, 0},
                       storage.unit + std::to_string(place),
                       storage.unit},
                      path, {{"button", storage.button}}, price);
            }
        }
        // This panel has an owner of its own and no alternative, so it is compared with the buying
        // panels of its storage as well.
        const std::string other = panels + storage.key + "/" + storage.other;
        const auto [x, y] = Pair(lang_.Get(other + "/@position"));
        Panel(pieces, {"the " + std::string(storage.other) + " panel", {x, y, 0, 0}, storage.other, ""},
              other, {{"button", storage.otherButton}}, price);
    }

    // Read even when no beds are for sale, because Scenery places them in the landscape either
    // way.
    const std::vector<Bed> beds = Beds(location);
    if (offered("ridges"))
    {
        const std::optional<std::pair<int, int>> set =
            pictures_(WithoutExtension(lang_.Get(panels + "ridges/@buy_veg_img")));
        // Half the picture's width is taken off to centre the set under the bed. A missing picture
        // gives 0 without a word here, as Panel reports it when it looks for the same name.
        const int half = set ? set->first / 2 : 0;
        // The bed's name is also the owner, so the set may lie over its own bed and plant but not
        // over those of another bed.
        for (const Bed& bed : beds)
            Panel(pieces,
                  {"the set of " + bed.name,
                   {bed.centreX - half, bed.centreY + bedSetDrop, 0, 0},
                   bed.name,
                   ""},
                  panels + "ridges",
                  {{"buy_veg", "root/button/buy_veg/@label"},
                   {"sell_veg", "root/button/sell_veg/@label"},
                   {"buy_ridge", "root/button/buy_ridge/@label"}},
                  price);
        // The seed list opens from the sets' Plant buttons, so it is checked where the sets exist.
        CheckSeedLists(beds, panels, farm);
    }
    Scenery(pieces, beds, farm);

    for (const char* key : {"owl", "altar", "neptun", "horn", "clock"})
    {
        if (!offered(key))
            continue;
        const auto [px, py] = Pair(lang_.Get(panels + key + "/@position"));
        // Buying and upgrading share the button node, so both labels are measured on it. Their
        // boxes would differ only if a label is wider than the picture.
        Panel(pieces,
              {std::string("the ") + key + "'s panel", {px, py, 0, 0}, std::string(key) + " panel", ""},
              panels + key,
              {{"button", std::string("root/button/buy_") + key + "/@label"},
               {"button", "root/button/buy_upgrade/@label"}},
              price);
        // The statue as the shop shows each level: the stand's first frame at the power-up's
        // place and the level's own offset (the animation's offset is the field's).
        const std::string node = powerUps + key;
        const auto [x, y] = Pair(properties_.Get(node + "/@position"));
        std::optional<Box> statue;
        const int levels = std::atoi(properties_.Get(node + "/levels/@count").c_str());
        for (int level = 1; level <= levels; ++level)
        {
            const std::string levelNode = node + "/levels/level_" + std::to_string(level);
            const std::string stand = levelNode + "/animations/stand";
            const std::string picture = properties_.Get(stand + "/@anim_image");
            // A level without a stand picture adds nothing to the statue's box.
            if (picture.empty())
                continue;
            const std::optional<std::pair<int, int>> size = pictures_(WithoutExtension(picture));
            if (!size)
            {
                fault_("xml/properties.xml", where + ": no picture at \"" + picture + "\"");
                continue;
            }
            // The picture is a sheet of frames, so its size is divided by the columns and rows:
            // 400 x 100 with 4 columns and 1 row gives a frame of 100 x 100. The minimum of 1
            // keeps an absent or zero count from dividing by zero.
            const int cols = std::max(1, std::atoi(properties_.Get(stand + "/@cols").c_str()));
            const int rows = std::max(1, std::atoi(properties_.Get(stand + "/@rows").c_str()));
            const auto [ox, oy] = Pair(properties_.Get(levelNode + "/@image_offset"));
            const Box frame{x + ox, y + oy, size->first / cols, size->second / rows};
            // The levels stand in for each other at the same spot, so one box that holds them all
            // covers whichever is shown.
            statue = statue ? Union(*statue, frame) : frame;
        }
        if (statue)
            pieces.push_back(Piece::Statue(std::string("the ") + key + "'s statue", *statue));
    }

    for (const std::string& clash : Clashes(pieces))
        fault_(layoutFile_, where + ": " + clash);

    // The balloon belongs to the field and not to the shop, so it is not a piece for Clashes; it
    // is held against beds and plants alone.
    for (const Box& balloon : WellBalloons())
        for (const Piece& piece : pieces)
            if ((piece.bed || piece.plant) && balloon.Overlaps(piece.box))
                fault_(layoutFile_, location + "'s farm: the well-full balloon " + balloon.Text() +
                                        " covers " + piece.name + " " + piece.box.Text());
}

// Lists the location's beds in the order of the properties file, with each picture's box and its
// centre. Button sets, plants and pest positions are all placed from that centre. The names made
// here serve as owners elsewhere, so they must be unique within a location, which the running
// number ensures.
std::vector<ShopLayoutCheck::Bed> ShopLayoutCheck::Beds(const std::string& location)
{
    const std::string beds = "root/locations/" + location + "/farm/ridges/";
    std::vector<Bed> found;
    int bed = 0;
    for (const XmlElement& element : propertyElements_)
    {
        // Taken are elements below the ridges node whose own name begins with "ridge_" and which
        // have an image; the rest of that branch is passed over.
        if (!StartsWith(element.path, beds) ||
            element.path.compare(element.path.rfind('/') + 1, 6, "ridge_") != 0 ||
            Attribute(element, "image").empty())
            continue;
        // The number goes up before the picture is looked for, so a bed without one does not
        // change the numbers of those behind it.
        const std::string name =
            "bed " + std::to_string(++bed) + " (" + element.path.substr(beds.size()) + ")";
        const std::string image = images_("root/obstacles/" + Attribute(element, "image"));
        const std::optional<std::pair<int, int>> size = image.empty() ? std::nullopt : pictures_(image);
        if (!size)
        {
            fault_("xml/properties.xml", shop_ + name + " has no picture");
            continue;
        }
        const auto [x, y] = Pair(Attribute(element, "position"));
        const auto [ox, oy] = Pair(Attribute(element, "image_offset"));
        // A position of (100, 200), an offset of (-10, 5) and a picture of 80 x 40 give the box
        // (90, 205, 80 x 40) and the centre (130, 225).
        found.push_back({name,
                         {x + ox, y + oy, size->first, size->second},
                         x + ox + size->first / 2,
                         y + oy + size->second / 2});
    }
    return found;
}

// Adds what stands on the field: the well and its pail, the storage units, the beds and their
// plants. These pieces carry the owner names of the matching panels, because a panel is meant to
// lie over the thing it sells. A picture that is not found is reported and its piece left out.
void ShopLayoutCheck::Scenery(std::vector<Piece>& pieces, const std::vector<Bed>& beds,
                              const std::vector<XmlElement>& farm)
{
    const auto picture = [&](const std::string& id) -> std::optional<std::pair<int, int>>
    {
        const std::string path = images_(id);
        const std::optional<std::pair<int, int>> size = path.empty() ? std::nullopt : pictures_(path);
        if (!size)
            fault_(layoutFile_, shop_ + "no picture \"" + id + "\"");
        return size;
    };
    // The well at each level, and its pail where the well control puts it.
    for (const XmlElement& element : farm)
        if (element.path == "farm/dynamic_obstacle" && !Attribute(element, "image").empty())
            if (const auto size = picture("root/obstacles/" + Attribute(element, "image")))
            {
                const auto [x, y] = Pair(Attribute(element, "position"));
                const auto [ox, oy] = Pair(Attribute(element, "image_offset"));
                pieces.push_back(Piece::Scenery("the " + Attribute(element, "name"),
                                                {x + ox, y + oy, size->first, size->second}, "well"));
            }
    for (const auto& [key, value] : skin_.Values())
        if (StartsWith(key, "root/game_screen/well_ctrl/") && EndsWith(key, "/@position"))
        {
            // Drops the ten characters of "/@position" to get the node, from which the dimensions
            // and the name are then read.
            const std::string node = key.substr(0, key.size() - 10);
            const auto [x, y] = Pair(value);
            const auto [width, height] = Pair(skin_.Get(node + "/@dimensions"));
            pieces.push_back(
                Piece::Scenery("the " + node.substr(node.rfind('/') + 1), {x, y, width, height}, "well"));
        }
    // A unit bought at a later place shows only once the panels of the places up to it are gone.
    const struct
    {
        const char* key;
        const char* unit;
        const char* picture;
    } storages[] = {{"water_storage", "barrel", "/barrel"}, {"product_storage", "box", "/storage"}};
    for (const auto& storage : storages)
    {
        std::vector<std::string> before;
        int place = 0;
        for (const XmlElement& element : farm)
        {
            if (element.path != std::string("farm/") + storage.key + "/place")
                continue;
            const std::string owner = storage.unit + std::to_string(++place);
            // The place's own name is added before the unit is made, so the unit at place 2 is let
            // off against the panels of places 1 and 2 but is still compared with the panel of
            // place 3.
            before.push_back(owner);
            const std::string object = Attribute(element, "object");
            if (const auto size =
                    picture("root/" + std::string(storage.key) + "/" + object + storage.picture))
            {
                const auto [x, y] = Pair(Attribute(element, "position"));
                pieces.push_back(
                    Piece::Scenery("the " + object, {x, y, size->first, size->second}, owner, before));
            }
        }
    }
    for (const Bed& bed : beds)
        pieces.push_back(Piece::Bed(bed.name, bed.picture, bed.name));
    // The plant's box counts from the bed's centre, so adding the centre puts it on the screen.
    // Nothing is added when no kind of plant has a picture.
    if (const std::optional<Box> plant = PlantBox())
        for (const Bed& bed : beds)
            pieces.push_back(Piece::Plant(
                "the plant of " + bed.name,
                {bed.centreX + plant->x, bed.centreY + plant->y, plant->width, plant->height}, bed.name));
}

// Works out the size of the seed list without its frame: the kinds stand side by side, each a
// picture with its name and price below. The height is the tallest picture plus the tallest text,
// even when those belong to different kinds, so the texts can start on one line. Nothing comes
// back when the font is unknown or no kind could be measured.
std::optional<std::pair<int, int>> ShopLayoutCheck::SeedListSize(const std::vector<XmlElement>& farm)
{
    const std::string font = "root/font/buy_vegetation";
    const std::optional<std::pair<int, int>> metrics = lines_(font);
    if (!metrics)
    {
        fault_(layoutFile_, shop_ + "the seed list: no font \"" + font + "\"");
        return std::nullopt;
    }
    const auto measure = [&](const std::wstring& text) { return widths_(font, text).value_or(0); };
    const std::wstring each = Zest::StringToWString(texts_.Get("root/shop_screen_farm/buy_veg_buy/@text"));
    int width = 0;
    int pictureHeight = 0;
    int textHeight = 0;
    for (const XmlElement& element : farm)
        if (element.path == "farm/buy_vegetation_set")
            for (const std::string& kind : Words(Attribute(element, "vegetations")))
            {
                const std::string path = images_("root/vegetations/" + kind);
                const std::optional<std::pair<int, int>> picture =
                    path.empty() ? std::nullopt : pictures_(path);
                if (!picture)
                {
                    fault_(layoutFile_,
                           shop_ + "the seed list: no picture \"root/vegetations/" + kind + "\"");
                    continue;
                }
                // The name and price under the picture, broken to its width.
                const std::wstring shown = Replaced(
                    Replaced(each, L"%vegetation_name%",
                             Zest::StringToWString(texts_.Get("root/item_names/@" + kind))),
                    L"%price%",
                    Zest::StringToWString(properties_.Get("root/vegetations/" + kind + "/@price_buy")));
                const std::vector<std::wstring> lines =
                    DialogTextCheck::Lines(shown, picture->first, measure);
                int textWidth = 0;
                for (const std::wstring& line : lines)
                    textWidth = std::max(textWidth, measure(line));
                // The second metric is the gap between lines and is not needed after the last one:
                // two lines of 14 with a gap of 2 take 2 * 16 - 2 = 30.
                const int count = static_cast<int>(lines.size());
                pictureHeight = std::max(pictureHeight, picture->second);
                textHeight =
                    std::max(textHeight, count * (metrics->first + metrics->second) - metrics->second);
                // A column is as wide as the wider of picture and text. Each one brings its gap
                // along, and the last gap is taken off on return: columns of 60 and 80 make 65 +
                // 85 - 5 = 145.
                width += std::max(picture->first, textWidth) + seedColumnGap;
            }
    if (width == 0)
        return std::nullopt;
    return std::pair(width - seedColumnGap, pictureHeight + textHeight);
}

// Checks that the seed list opened from any bed's Plant button leaves the rows of the statistics
// panel readable. The list has one size for the whole location and follows the pointer, so what
// differs from bed to bed is just where it opens.
void ShopLayoutCheck::CheckSeedLists(const std::vector<Bed>& beds, const std::string& panels,
                                     const std::vector<XmlElement>& farm)
{
    const std::optional<std::pair<int, int>> content = SeedListSize(farm);
    if (!content)
        return;
    const std::string tooltip = "root/buy_shop_item_screen/buy_veg_baloon";
    const auto [frameWidth, frameHeight] = FrameRoom(common_, tooltip);
    const int width = content->first + frameWidth;
    const int height = content->second + frameHeight;
    const int rightBorder = std::atoi(common_.Get(tooltip + "/border/@right").c_str());
    // The statistics panel's rows: what it counts (gold, goods, water and the day), each a title
    // and a count.
    std::vector<std::pair<std::string, Box>> rows;
    const std::string stat = "root/game_screen/item_stat/";
    const auto [sx, sy] = Pair(skin_.Get("root/game_screen/item_stat/@position"));
    for (const auto& [key, value] : lang_.Values())
    {
        if (!StartsWith(key, stat) || !EndsWith(key, "/@dimensions"))
            continue;
        // Cuts the row's name out between the common prefix and the twelve characters of
        // "/@dimensions". Names that end in neither _title nor _count are not text rows and are
        // passed over.
        const std::string row = key.substr(stat.size(), key.size() - stat.size() - 12);
        if (!EndsWith(row, "_title") && !EndsWith(row, "_count"))
            continue;
        const auto [x, y] = Pair(lang_.Get(stat + row + "/@position"));
        const auto [w, h] = Pair(value);
        // Row positions count from the statistics panel's corner, which the skin gives.
        rows.emplace_back(row, Box{sx + x, sy + y, w, h});
    }
    const std::optional<std::pair<int, int>> set =
        pictures_(WithoutExtension(lang_.Get(panels + "ridges/@buy_veg_img")));
    // This repeats how CheckLocation centres the set under a bed. The two must stay the same, or
    // the list would be opened from a button that is not there.
    const int half = set ? set->first / 2 : 0;
    const auto [bx, by] = Pair(lang_.Get(panels + "ridges/buy_veg/@position"));
    for (const Bed& bed : beds)
    {
        const std::optional<Box> button =
            Button("the set of " + bed.name, panels + "ridges/buy_veg", "shop", bed.centreX - half + bx,
                   bed.centreY + bedSetDrop + by, "root/button/buy_veg/@label");
        if (!button)
            continue;
        // Pressed anywhere on the button: its corners give the list's farthest places.
        bool told = false;
        // The far corners lie one less than the size away, on the last pixel that belongs to the
        // button: one at x 100 that is 50 wide is pressed from 100 to 149.
        for (const auto& [px, py] :
             {std::pair(button->x, button->y), std::pair(button->x + button->width - 1, button->y),
              std::pair(button->x, button->y + button->height - 1),
              std::pair(button->x + button->width - 1, button->y + button->height - 1)})
        {
            const Box list = BoxOf(
                tavok::sunvale::pointer_balloon_place(width, height, rightBorder, px, py + seedListDrop),
                width, height);
            // One fault for each bed is enough: after the first covered row, its other rows and
            // corners are not told.
            for (const auto& [row, box] : rows)
                if (!told && list.Overlaps(box))
                {
                    told = true;
                    fault_(layoutFile_, shop_ + "the seed list " + list.Text() + " that " + bed.name +
                                            "'s Plant button opens at (" + std::to_string(px) + ", " +
                                            std::to_string(py) + ") covers the statistics panel's " + row +
                                            " " + box.Text());
                }
        }
    }
}

// The box counts from a bed's centre, not from the screen, and callers add the centre themselves.
// Offsets (-20, -60) with 40 x 70 and (-30, -50) with 60 x 50 give (-30, -60, 60 x 70). Nothing
// comes back when no kind has a picture.
std::optional<ShopLayoutCheck::Box> ShopLayoutCheck::PlantBox()
{
    // Any plant can grow on any bed: the box that holds each kind's picture at its offset.
    std::optional<Box> plant;
    for (const std::string& kind : Words(properties_.Get("root/vegetations/@vegetations")))
    {
        const std::string path = images_("root/vegetations/" + kind);
        const std::optional<std::pair<int, int>> size = path.empty() ? std::nullopt : pictures_(path);
        if (!size)
        {
            fault_(layoutFile_, shop_ + "no picture \"root/vegetations/" + kind + "\"");
            continue;
        }
        const auto [ox, oy] = Pair(properties_.Get("root/vegetations/" + kind + "/@image_offset"));
        const Box box{ox, oy, size->first, size->second};
        plant = plant ? Union(*plant, box) : box;
    }
    return plant;
}

// Works out the size of a hint's balloon with its frame. The room for the text is the hint's own
// if given, else the tutorial's common one, else 300 x 200. The text is not measured here; the
// room counts in full.
std::optional<std::pair<int, int>> ShopLayoutCheck::HintBalloonSize(const std::string& hint)
{
    const std::string node = "root/tutorial/" + hint;
    std::pair<int, int> room = lang_.Has("root/tutorial/@text_dim")
                                   ? Pair(lang_.Get("root/tutorial/@text_dim"))
                                   : std::pair(300, 200);
    if (lang_.Has(node + "/@text_dim"))
        room = Pair(lang_.Get(node + "/@text_dim"));
    const std::optional<Box> button =
        Button("the " + hint + " hint", "root/tutorial/close_button", "normal_small", 0, 0,
               "root/button/tutorial_baloon_close/@label");
    if (!button)
        return std::nullopt;
    // A hint may name its own balloon, and the frame's borders are then read from that one.
    const std::string base =
        lang_.Has(node + "/@baloon_base") ? lang_.Get(node + "/@baloon_base") : "root/tutorial/baloon";
    const auto [frameWidth, frameHeight] = FrameRoom(common_, base);
    // The closing button stands below the text, so heights add up while the wider of the two sets
    // the width: a room of 300 x 200, a button of 80 x 30 and a frame of 20 each way give 320 x
    // 250.
    return std::pair(std::max(room.first, button->width) + frameWidth,
                     room.second + button->height + frameHeight);
}

// Lists the spots where a pest may be when its hint comes up. A burrowing one has four spots
// around each bed, a walking one has points along the straight ways from its arrival places to the
// beds. The plan is the node that holds the arrival places, so these may differ between the plans
// of one location.
std::vector<std::pair<int, int>> ShopLayoutCheck::PestHintPoints(const std::string& plan,
                                                                 const std::string& kind, float speedFactor,
                                                                 bool burrows, const std::vector<Bed>& beds)
{
    std::vector<std::pair<int, int>> points;
    if (burrows)
    {
        // It comes up beside a bed and stays there.
        for (const Bed& bed : beds)
        {
            // Half the bed plus one puts the pest just outside the picture: a bed of 80 x 40 gives
            // 41 to the sides and 21 up and down.
            const int across = bed.picture.width / 2 + 1;
            const int along = bed.picture.height / 2 + 1;
            for (const auto& [dx, dy] :
                 {std::pair(-across, 0), std::pair(across, 0), std::pair(0, -along), std::pair(0, along)})
                points.emplace_back(bed.centreX + dx, bed.centreY + dy);
        }
        return points;
    }
    // A walker goes from where it comes towards a bed; clicks and the clock slow it, so it may
    // stand anywhere on the way it covers before its hint.
    const float reach =
        pestHintSeconds * speedFactor *
        static_cast<float>(std::atoi(properties_.Get("root/bugs/" + kind + "/@speed").c_str()));
    for (int i = 1; i <= 4; ++i)
    {
        const auto [ax, ay] = Pair(properties_.Get(plan + "/arrive_positions/@pos_" + std::to_string(i)));
        for (const Bed& bed : beds)
        {
            const float dx = static_cast<float>(bed.centreX - ax);
            const float dy = static_cast<float>(bed.centreY - ay);
            const float length = std::sqrt(dx * dx + dy * dy);
            // The pest stops at the bed, so a bed nearer than its reach ends the way early.
            const float end = std::min(reach, length);
            for (float at = 0.0f; at <= end; at += static_cast<float>(pestStep))
            {
                // The share of the way covered so far. On the way from (0, 0) to (300, 400), which
                // is 500 long, a step of 5 is 0.01 and gives (3, 4). An arrival place right on a
                // bed's centre has length 0 and would divide by zero.
                const float part = length > 0.0f ? at / length : 0.0f;
                points.emplace_back(static_cast<int>(std::lround(static_cast<float>(ax) + dx * part)),
                                    static_cast<int>(std::lround(static_cast<float>(ay) + dy * part)));
            }
        }
    }
    return points;
}

// Finds pest hints whose balloon would hide a bed or its plant. A hint belongs to a pest's level
// and appears the first time that level is met, so it matters just in the first location that has
// the level. There each plan, each arrival and each bed is tried, because the player may meet the
// pest in any of them.
void ShopLayoutCheck::CheckPestHints()
{
    shop_.clear();
    const std::optional<Box> plant = PlantBox();
    const int tail = lang_.Has("root/tutorial/@baloon_x_offset")
                         ? std::atoi(lang_.Get("root/tutorial/@baloon_x_offset").c_str())
                         : wellBalloonTail;
    // Levels met in earlier locations, whose hints have been shown by then.
    std::set<int> met;
    for (int n = 1; std::filesystem::exists(root_ + "/xml/locations/location_" + std::to_string(n) + ".xml");
         ++n)
    {
        const std::string location = "location_" + std::to_string(n);
        const std::string plans = "root/locations/" + location + "/bug_arriver";
        const std::vector<Bed> beds = Beds(location);
        std::set<int> levels;
        std::set<std::string> told;
        for (const auto& [key, value] : properties_.Values())
        {
            const bool wave = EndsWith(key, "/@bugs");
            if (!StartsWith(key, plans) || (!wave && !EndsWith(key, "/@bug_name")))
                continue;
            // Cuts the key behind the plan's own name, at the first slash after the common prefix,
            // so ".../bug_arriver_2/wave_1/@bugs" leads to ".../bug_arriver_2", where the arrival
            // places are.
            const std::string plan = key.substr(0, key.find('/', plans.size()));
            for (std::string entry : Words(value))
            {
                // [difficulty-]kind[@level][#speed]... as the waves write a pest.
                if (const size_t dash = entry.find('-'); dash != std::string::npos)
                    entry = entry.substr(dash + 1);
                // Gives all that follows the marker, other markers included. The number readers
                // stop at the first character that does not fit, so "hard-krot@2#1.5" comes out as
                // kind krot, level 2 and speed 1.5.
                const auto marked = [&](char marker)
                {
                    const size_t at = entry.find(marker);
                    return at == std::string::npos ? std::string() : entry.substr(at + 1);
                };
                const int level = std::atoi(marked('@').c_str());
                // A speed factor counts just for pests with a level above 0; otherwise the pest
                // walks at its kind's own speed.
                const float speed = level > 0 && !marked('#').empty() ? std::stof(marked('#')) : 1.0f;
                const std::string kind = entry.substr(0, entry.find_first_of("@#!*$+"));
                // Noted before any entry is skipped, so a level counts as met even when its hint
                // could not be measured.
                levels.insert(level);
                const std::string hint = "bug_" + std::to_string(level);
                if (met.count(level) || told.count(hint))
                    continue;
                const std::optional<std::pair<int, int>> size = HintBalloonSize(hint);
                if (!size)
                    continue;
                const auto [bx, by] = Pair(lang_.Get("root/tutorial/" + hint + "/@baloon_pos"));
                // Burrowing needs both the kind and a wave: the same kind named by a bug_name
                // entry is treated as a walker.
                for (const auto& [px, py] :
                     PestHintPoints(plan, kind, speed, wave && kind == burrowingPest, beds))
                {
                    const Box balloon =
                        BoxOf(tavok::sunvale::hint_balloon_place(size->first, size->second, false, false,
                                                                 px + bx, py + by, tail),
                              size->first, size->second);
                    for (const Bed& bed : beds)
                    {
                        // The bed and its plant count as one box, which may take in some empty
                        // ground at the corners. Without plant pictures the bed stands alone.
                        const Box withPlant =
                            plant ? Union(bed.picture, {bed.centreX + plant->x, bed.centreY + plant->y,
                                                        plant->width, plant->height})
                                  : bed.picture;
                        // The first cover found settles the hint for this location; the loops run
                        // on but tell nothing more about it.
                        if (told.count(hint) || !balloon.Overlaps(withPlant))
                            continue;
                        told.insert(hint);
                        fault_(layoutFile_, location + "'s first pest of level " + std::to_string(level) +
                                                " (" + kind + "): its hint " + hint + "'s balloon " +
                                                balloon.Text() + ", as the pest stands at (" +
                                                std::to_string(px) + ", " + std::to_string(py) +
                                                "), covers " + bed.name + " or its plant " +
                                                withPlant.Text());
                    }
                }
            }
        }
        // Added once the whole location is done, so that several plans which bring the same level
        // are all tried.
        met.insert(levels.begin(), levels.end());
    }
}

// Checks that the helper's hint leaves the helper and its job icon in view. The balloon is tried
// from a grid of spots over the whole screen, and two different faults can come of it: no spot at
// all shows the balloon clear, or the balloon covers the helper although the screen's edge did not
// turn it.
void ShopLayoutCheck::CheckHelperHint()
{
    shop_.clear();
    const std::string hint = "helper";
    const std::optional<std::pair<int, int>> size = HintBalloonSize(hint);
    // The helper is drawn centred on where it stands, its job icon from its offset.
    const std::string folder = properties_.Has("root/bugs/helper/@folder")
                                   ? properties_.Get("root/bugs/helper/@folder")
                                   : std::string("helper");
    const std::optional<Box> body = Picture("the helper", "data/bugs/" + folder + "/stand/down", 0, 0);
    const std::optional<Box> icon =
        Picture("the helper's job icon", "data/bugs/" + folder + "/product_icon", 0, 0);
    if (!size || !body || !icon)
        return;
    const auto [iconX, iconY] = Pair(properties_.Get("root/common/helper/@icon_offset"));
    // The box counts from the point the helper stands on: a body of 40 x 60 starts at (-20, -30).
    // The icon may stick out of the body, so the two are joined.
    const Box helper = Union({-body->width / 2, -body->height / 2, body->width, body->height},
                             {iconX, iconY, icon->width, icon->height});
    const auto [bx, by] = Pair(lang_.Get("root/tutorial/" + hint + "/@baloon_pos"));
    const int tail = lang_.Has("root/tutorial/@baloon_x_offset")
                         ? std::atoi(lang_.Get("root/tutorial/@baloon_x_offset").c_str())
                         : wellBalloonTail;
    // The game holds the hint back while its balloon would cover the helper, so it needs spots
    // where it shows clear; and where the balloon stands unturned the data offset alone places
    // it, so covering there is the offset's fault, not the field's edge.
    bool clearSpot = false;
    std::optional<std::string> offsetFault;
    // Both ends are included, which makes 33 spots across and 41 down.
    for (int y = 0; y <= screenHeight; y += wayStepY)
        for (int x = 0; x <= screenWidth; x += wayStepX)
        {
            const tavok::sunvale::BalloonPlace place = tavok::sunvale::hint_balloon_place(
                size->first, size->second, false, false, x + bx, y + by, tail);
            const Box balloon = BoxOf(place, size->first, size->second);
            const Box stands{x + helper.x, y + helper.y, helper.width, helper.height};
            if (!balloon.Overlaps(stands))
            {
                clearSpot = true;
                continue;
            }
            // A turned balloon that covers the helper is let pass, as long as another spot is
            // clear. Only the first unturned cover is kept, to name one example.
            if (!offsetFault && !place.flipped_horizontally && !place.flipped_vertically)
                offsetFault = "the helper's hint balloon " + balloon.Text() + ", as the helper stands at (" +
                              std::to_string(x) + ", " + std::to_string(y) + "), covers it or its job icon " +
                              stands.Text();
        }
    // The more serious fault goes first and alone: if no spot is clear, the fault about the offset
    // would add nothing.
    if (!clearSpot)
        fault_(layoutFile_, "the helper's hint balloon covers the helper or its job icon " + helper.Text() +
                                " from wherever it stands, so the hint never shows");
    else if (offsetFault)
        fault_(layoutFile_, *offsetFault);
}

// Gives the places of the balloon that tells that the well is full, one for each place of the
// well's control. Unlike the other hints it has no closing button, and its size follows the
// wrapped text instead of the whole room. An unknown font is reported and gives no balloons.
std::vector<ShopLayoutCheck::Box> ShopLayoutCheck::WellBalloons()
{
    const std::string where = "the well-full balloon";
    const std::string hint = "root/tutorial/well_tt";
    const std::string font = lang_.Get("root/tutorial/@text_font");
    const std::optional<std::pair<int, int>> metrics = lines_(font);
    if (!metrics)
    {
        fault_(layoutFile_, where + ": no font \"" + font + "\"");
        return {};
    }
    std::pair<int, int> room = Pair(lang_.Get(hint + "/@text_dim"));
    if (!lang_.Has(hint + "/@text_dim"))
        room = lang_.Has("root/tutorial/@text_dim") ? Pair(lang_.Get("root/tutorial/@text_dim"))
                                                    : std::pair(300, 200);
    // The text fitted to its lines, in the frame's borders (the common skin's).
    const auto measure = [&](const std::wstring& text) { return widths_(font, text).value_or(0); };
    const std::vector<std::wstring> lines = DialogTextCheck::Lines(
        Zest::StringToWString(texts_.Get("root/tutorial/@well_tt")), room.first, measure);
    int width = 0;
    for (const std::wstring& line : lines)
        width = std::max(width, measure(line));
    const int count = static_cast<int>(lines.size());
    // Without lines the formula would give minus one gap, so an empty text gets the height 0.
    const int height = count > 0 ? count * (metrics->first + metrics->second) - metrics->second : 0;
    const auto [frameWidth, frameHeight] = FrameRoom(common_, "root/tutorial/baloon");
    const int w = width + frameWidth;
    const int h = height + frameHeight;
    const auto [ox, oy] =
        lang_.Has(hint + "/@offset") ? Pair(lang_.Get(hint + "/@offset")) : std::pair(0, -20);
    const bool below = lang_.Get(hint + "/@hang_below") == "true";
    std::vector<Box> balloons;
    for (const auto& [key, value] : skin_.Values())
        if (StartsWith(key, "root/game_screen/well_ctrl/") && EndsWith(key, "/@position"))
        {
            // The balloon points at the middle of the control, moved by the offset: a control at
            // (600, 400) of 60 x 40 with the default offset (0, -20) gives the point (630, 400).
            const auto [x, y] = Pair(value);
            const auto [cw, ch] = Pair(skin_.Get(key.substr(0, key.size() - 10) + "/@dimensions"));
            const Box balloon = BoxOf(tavok::sunvale::hint_balloon_place(w, h, false, below, x + cw / 2 + ox,
                                                                         y + ch / 2 + oy, wellBalloonTail),
                                      w, h);
            // The well's levels may share a place.
            if (std::none_of(balloons.begin(), balloons.end(),
                             [&](const Box& b) { return b.Text() == balloon.Text(); }))
                balloons.push_back(balloon);
        }
    return balloons;
}

// Adds up the capacities of the boxes in each location and returns the largest sum: three boxes of
// 10, 10 and 20 give 40. Goods do not move between the sums, as each location is counted for
// itself. Without location files the result is 0.
int ShopLayoutCheck::MostGoodsKept() const
{
    int most = 0;
    for (int n = 1;; ++n)
    {
        const std::string file = root_ + "/xml/locations/location_" + std::to_string(n) + ".xml";
        if (!std::filesystem::exists(file))
            break;
        int kept = 0;
        for (const XmlElement& element : ReadXmlElements(file))
            if (StartsWith(Attribute(element, "object"), "box_"))
                kept += std::atoi(Attribute(element, "capacity").c_str());
        most = std::max(most, kept);
    }
    return most;
}

// Checks one row of the sell card, whose coordinates count from the row's own corner. Price, count
// and the two buttons are laid out with the widest text each may show and then compared with each
// other by Clashes. The first slot's size stands for the rows.
void ShopLayoutCheck::CheckSellCard()
{
    // The bouquets screen sells a product kind on each row: its count, its price, Sell, Sell all.
    const std::string path = "root/shop_screen_farm/sell_products";
    const std::string where = "the bouquets screen's sell card";
    shop_.clear();
    // Skills, the difficulty and the data's own prices change what a row asks: every price of one
    // to three digits is measured, and the widest must fit.
    const std::wstring each = Zest::StringToWString(texts_.Get("root/shop_screen_farm/sell_prod/@price"));
    const std::string priceFont = lang_.Get(path + "/price_text/@font");
    std::wstring price;
    std::optional<int> width;
    for (int shown = 1; shown <= mostShownPrice; ++shown)
    {
        const std::wstring text = Replaced(each, L"%price%", std::to_wstring(shown));
        const std::optional<int> measured = widths_(priceFont, text);
        // The widest text is sought by measured width and not by value, because digits may differ
        // in width and a smaller number can come out wider.
        if (measured && (!width || *measured > *width))
        {
            price = text;
            width = measured;
        }
    }
    // The loop measures without reporting, so an unknown font is told once here and not for each
    // of the 999 prices.
    if (!width)
        Width(where, priceFont, each);
    const auto [px, py] = Pair(lang_.Get(path + "/price_text/@position"));
    const auto [slotWidth, slotHeight] = Pair(lang_.Get(path + "/slots/slot_1/@dimensions"));
    std::vector<Piece> row;
    // The gap is part of the text's box, so a neighbour that comes closer than that counts as an
    // overlap.
    if (width)
        row.push_back({"the price \"" + Zest::WStringToString(price) + "\"",
                       {px, py, *width + textGap, priceHeight},
                       "",
                       ""});
    // A row counts the goods of one kind, at most what a location's boxes keep together.
    const std::wstring count = std::to_wstring(MostGoodsKept());
    const auto [cx, cy] = Pair(lang_.Get(path + "/count_text/@position"));
    if (const std::optional<int> countWidth = Width(where, lang_.Get(path + "/count_text/@font"), count))
        row.push_back({"the count \"" + Zest::WStringToString(count) + "\"",
                       {cx, cy, *countWidth + textGap, priceHeight},
                       "",
                       ""});
    for (const char* button : {"sell", "sell_all"})
    {
        const auto [x, y] = Pair(lang_.Get(path + "/" + button + "/@position"));
        if (const std::optional<Box> box = Button(where, path + "/" + button, "menu_small", x, y,
                                                  std::string("root/button/shop/") + button + "/@label"))
        {
            row.push_back({std::string("the ") + button + " button", *box, "", ""});
            // In a slot 300 wide a button may end at 296 at most. Downwards it may hang over by
            // half the slot's height, so a slot of 40 allows 60.
            if (box->x + box->width > slotWidth - frameRoom ||
                box->y + box->height > slotHeight + slotHeight / 2)
                fault_(layoutFile_, where + ": the " + button + " button " + box->Text() +
                                        " runs into the frame at the end of its row of " +
                                        std::to_string(slotWidth));
        }
    }
    // The pieces of the row have no owner and no alternative, so no pair among them is let off.
    for (const std::string& clash : Clashes(row))
        fault_(layoutFile_, where + ": " + clash);
}

} // namespace datacheck
