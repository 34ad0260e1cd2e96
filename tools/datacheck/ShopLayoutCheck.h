#pragma once

#include "XmlValues.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace datacheck
{

// Lays out each location's farm shop from the data as the shop places it, with every offer on:
// the price panels, each storage's panel at every place it can be bought, a bed's button set on
// every bed, the power-ups' statues, the screen's buttons, the statistics panel and the dial; and
// what those must leave free: the statues, the well, each storage unit and each bed's tallest plant.
// Faults: a piece outside the 800 x 600 screen, two pieces that can show together and overlap, a
// button label wider than its button's picture, a price wider than its box; the farm's well-full
// balloon or a pest's hint balloon over a bed or its plant; the helper's hint balloon over the
// helper; a bed's seed list over a row of the
// statistics panel; and the bouquets screen's sell card, whose count, price and buttons must stand
// apart on their row. Balloons stand where the game's own placing rules put them.
class ShopLayoutCheck
{
public:
    using FaultSink = std::function<void(const std::string& file, const std::string& message)>;
    // The size of the picture at a data path without extension; nullopt when there is none.
    using PictureSize = std::function<std::optional<std::pair<int, int>>(const std::string& path)>;
    // The width of a text in the font of a resource id; nullopt when the id names no font.
    using TextWidth = std::function<std::optional<int>(const std::string& fontId, const std::wstring& text)>;
    // The data path of a picture's resource id; empty when the id names none.
    using ImagePath = std::function<std::string(const std::string& id)>;
    // A font's height and line spacing offset; nullopt when the id names no font.
    using LineMetrics = std::function<std::optional<std::pair<int, int>>(const std::string& fontId)>;

    // root holds "data/" and "xml/"; the language names the layout, skin and texts files.
    ShopLayoutCheck(std::string root, const std::string& language, PictureSize pictures, TextWidth widths,
                    ImagePath images, LineMetrics lines, FaultSink fault);

    void Check();

    struct Box
    {
        int x = 0, y = 0, width = 0, height = 0;
        bool Overlaps(const Box& other) const;
        bool Contains(const Box& other) const;
        bool InsideScreen() const;
        std::string Text() const;
    };

    // A thing the player sees on the shop. Pieces of one owner (a panel and its buttons) never
    // clash with each other; pieces of one alternative (a storage's panel at each of its places)
    // never show together, nor does a piece with the owners it names apart (a unit bought at a
    // place with the panels of the places before). Scenery (beds, plants, storages, the well,
    // statues) stands on the field drawn by depth, so it may overlap other scenery but nothing may
    // cover it; only a statue never stands on a bed or its plant, which the shop draws it over.
    struct Piece
    {
        Piece(std::string name, Box box, std::string owner, std::string alternative)
            : name(std::move(name)), box(box), owner(std::move(owner)), alternative(std::move(alternative))
        {
        }
        // Scenery of an owner, shown apart from the pieces of the owners named.
        static Piece Scenery(std::string name, Box box, std::string owner,
                             std::vector<std::string> apart = {})
        {
            Piece piece(std::move(name), box, std::move(owner), "");
            piece.scenery = true;
            piece.apart = std::move(apart);
            return piece;
        }
        static Piece Bed(std::string name, Box box, std::string owner)
        {
            Piece piece = Scenery(std::move(name), box, std::move(owner));
            piece.bed = true;
            return piece;
        }
        static Piece Plant(std::string name, Box box, std::string owner)
        {
            Piece piece = Scenery(std::move(name), box, std::move(owner));
            piece.plant = true;
            return piece;
        }
        static Piece Statue(std::string name, Box box)
        {
            Piece piece = Scenery(std::move(name), box, "");
            piece.statue = true;
            return piece;
        }

        std::string name;
        Box box;
        std::string owner;
        std::string alternative;
        bool scenery = false;
        bool bed = false;
        bool statue = false;
        bool plant = false;
        std::vector<std::string> apart;
    };

    // The faults of a laid-out shop: pieces off the screen and pieces that overlap.
    static std::vector<std::string> Clashes(const std::vector<Piece>& pieces);

private:
    void CheckLocation(const std::string& location);
    void CheckSellCard();
    // The balloon the farm shows beside the full well, at each of the well's levels, placed as the
    // game places its balloons; it must leave the beds and their plants in sight.
    std::vector<Box> WellBalloons();
    // The most goods one location's boxes keep together: the widest count a sell row shows.
    int MostGoodsKept() const;
    // A picture's box at a point; a fault when the picture is missing.
    std::optional<Box> Picture(const std::string& where, const std::string& path, int x, int y);
    // A button of the shop's or the screen's style at a point: its box, and a fault when its
    // label does not fit its picture.
    std::optional<Box> Button(const std::string& where, const std::string& path, const std::string& style,
                              int x, int y, const std::string& labelKey);
    // A price panel at a point: the panel and its buttons (one for each label the button can
    // show), and a fault when the price does not fit its box.
    void Panel(std::vector<Piece>& pieces, const Piece& panel, const std::string& path,
               const std::vector<std::pair<std::string, std::string>>& buttons, const std::wstring& price);
    struct Bed
    {
        std::string name;
        Box picture;
        int centreX = 0, centreY = 0;
    };
    // The beds of a location, on the field from the start or bought, each at the middle of its
    // picture.
    std::vector<Bed> Beds(const std::string& location);
    // The well, the storages' units at each place, each bed and its tallest plant.
    void Scenery(std::vector<Piece>& pieces, const std::vector<Bed>& beds,
                 const std::vector<XmlElement>& farm);
    // The balloon of each pest's hint where the pest stands when it shows: a level's hint shows
    // once a profile, with the first pest of that level, in the first location whose waves or
    // thieves bring one; each pest of that level there is followed from where it comes.
    void CheckPestHints();
    // The points a pest of a kind and speed factor may stand at when its hint shows: a walker on
    // its way from each place where the plan's pests come towards each bed, a burrowing one
    // beside a bed.
    std::vector<std::pair<int, int>> PestHintPoints(const std::string& plan, const std::string& kind,
                                                    float speedFactor, bool burrows,
                                                    const std::vector<Bed>& beds);
    // The balloon of the helper's hint at each spot of the field the helper may stand on, as it
    // is put on a free spot and walks. The game shows the hint only where the balloon leaves the
    // helper and its job icon in sight: there must be such spots, and the balloon must leave it
    // in sight wherever it stands unturned, where only the data's offset places it.
    void CheckHelperHint();
    // The seed list a press on each bed's Plant button opens above the pointer, wherever the press
    // falls on the button: it must leave the statistics panel's rows in sight.
    void CheckSeedLists(const std::vector<Bed>& beds, const std::string& panels,
                        const std::vector<XmlElement>& farm);
    // The seed list's size: the location's seeds side by side, each picture over its name and price.
    std::optional<std::pair<int, int>> SeedListSize(const std::vector<XmlElement>& farm);
    // The size of the tutorial screen's balloon of a hint: its text room over its close button,
    // in the balloon's frame.
    std::optional<std::pair<int, int>> HintBalloonSize(const std::string& hint);
    // The box any plant's picture takes, from the middle of its bed.
    std::optional<Box> PlantBox();
    void PriceFits(const std::string& where, const std::string& path, const std::wstring& price);
    std::wstring PriceText(int price) const;
    std::optional<int> Width(const std::string& where, const std::string& fontId, const std::wstring& text);

    std::string root_;
    std::string layoutFile_;
    PictureSize pictures_;
    TextWidth widths_;
    ImagePath images_;
    LineMetrics lines_;
    FaultSink fault_;
    XmlValues lang_, properties_, skin_, texts_, common_;
    std::vector<XmlElement> propertyElements_;
    // "location_N's farm shop: " while a shop is checked, for the faults of its pieces.
    std::string shop_;
};

} // namespace datacheck
