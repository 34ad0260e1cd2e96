#pragma once

#include "lumo/quests/QuestDialogEvents.h"
#include "lumo/screens/BasicScreen.h"
#include "tavok/math/Point2.h"

#include <memory>
#include <string>
#include <vector>

namespace Zest
{
class Image;
} // namespace Zest

namespace tavok::lumo
{
class Control;
class ImagePushButton;
class ImageSpot;
class LumoPropertyHolder;
class PropertyControlHolder;
class PropertySpotHolder;
class TextSpotProp;
} // namespace tavok::lumo

namespace tavok::lumo::quests
{
class QuestDialog;
class QuestDialogAnswer;
class QuestsEvents;
class SubQuest;
} // namespace tavok::lumo::quests

namespace tavok::sunvale
{

class App;
class FaderPushScreenEffect;

// Plays the dialog of one sub quest, one entry at a time: the talker's picture, the text, arrows
// between entries, an ok button on the last phrase and a button per offered answer of a
// question. Answers run their actions and open their nested dialog, go back up, or finish;
// finishing runs the sub quest's actions once and closes the screen. Text changes fade.
class QuestDialogScreen : public lumo::BasicScreen
{
public:
    // One dialog level on the screen; a nested dialog is a child page drawn above its parent.
    class DialogPage : public lumo::quests::QuestDialogEvents
    {
    public:
        // base: where the dialog's texts lie in the language texts.
        DialogPage(QuestDialogScreen& screen, const lumo::quests::QuestDialog* dialog, DialogPage* parent,
                   std::string base);
        ~DialogPage() override;
        DialogPage(const DialogPage&) = delete;
        DialogPage& operator=(const DialogPage&) = delete;

        // Shows the current entry; the screen's text path becomes the entry's.
        void show();
        // The ok button alone, for a sub quest whose dialog has nothing to show.
        void add_close_button() { add_ok_button(true); }
        void hide();
        void reveal();
        void on_next();
        void on_prev();
        void on_answer(lumo::quests::QuestDialogAnswer* answer, int index);
        void update(float seconds);
        void draw(Zest::Graphics& g);

        void on_phrase(const lumo::quests::QuestDialogPhrase& phrase, const std::string& text_path) override;
        void on_question(const lumo::quests::QuestDialogQuestion& question) override;

        int index() const { return index_; }
        float alpha() const { return alpha_; }
        bool is_fading() const { return fading_; }
        // A fade out or in runs here or in a page opened from here.
        bool in_motion() const { return fading_ || alpha_ < 1 || (child_ && child_->in_motion()); }
        const std::string& base() const { return base_; }
        DialogPage* child() const { return child_.get(); }
        const std::vector<std::shared_ptr<lumo::Control>>& buttons() const { return buttons_; }
        const lumo::ImagePushButton& next_button() const { return *next_; }
        const lumo::ImagePushButton& prev_button() const { return *prev_; }
        const std::wstring& shown_text() const;
        Zest::Image* picture() const { return picture_; }

    private:
        void show_entry(const std::string& text_path, const std::string& talker);
        void apply(const std::string& text_path, Zest::Image* picture);
        void apply_picture(Zest::Image* picture);
        void add_ok_button(bool visible);
        void clear_buttons();
        void update_arrows();

        QuestDialogScreen& screen_;
        const lumo::quests::QuestDialog* dialog_;
        DialogPage* parent_;
        std::shared_ptr<DialogPage> child_;
        std::string base_;
        int index_ = 0;
        const std::string* visiting_path_ = nullptr; // the text path visit_entry extends
        std::shared_ptr<lumo::ImageSpot> talker_;
        std::unique_ptr<lumo::PropertySpotHolder> talker_holder_;
        std::unique_ptr<lumo::TextSpotProp> text_;
        Zest::Image* picture_ = nullptr; // the talker's, not owned
        float alpha_ = 1.0f;
        bool fading_ = false;
        std::string pending_path_;
        Zest::Image* pending_picture_ = nullptr;
        std::vector<std::shared_ptr<lumo::Control>> buttons_;
        std::vector<std::shared_ptr<lumo::LumoPropertyHolder>> styles_;
        std::unique_ptr<lumo::ImagePushButton> next_;
        std::unique_ptr<lumo::ImagePushButton> prev_;
        std::unique_ptr<lumo::PropertyControlHolder> next_holder_;
        std::unique_ptr<lumo::PropertyControlHolder> prev_holder_;
        std::unique_ptr<lumo::LumoPropertyHolder> layout_;
        math::Point2<int> buttons_down_line_;
    };

    // The caller keeps the sub quest, its dialog and the events alive while the screen lives.
    QuestDialogScreen(App& app, lumo::quests::SubQuest* sub_quest, lumo::quests::QuestsEvents* events,
                      const std::string& town);
    ~QuestDialogScreen() override;

    // Runs the sub quest's actions, once, and pops the screen.
    void finish();
    bool is_finished() const { return finished_; }

    const std::string& text_path() const { return text_path_; }
    void set_text_path(const std::string& path) { text_path_ = path; }
    const std::string& dialog_path() const { return dialog_path_; }
    bool answer_opened() const { return answer_opened_; }
    int opened_answer() const { return opened_answer_; }
    void set_opened_answer(int index, bool opened);
    bool entered() const { return entered_; }
    lumo::quests::QuestsEvents* events() const { return events_; }
    App& app() const { return app_; }
    DialogPage& page() const { return *page_; }

    void on_enter() override;
    void on_calculate() override;
    bool in_motion() const override { return page_->in_motion(); }
    void on_draw(Zest::Graphics* graphics) override;
    lumo::ScreenEffect* show_effect() override;

private:
    App& app_;
    lumo::quests::QuestsEvents* events_;
    lumo::quests::SubQuest* sub_quest_;
    float step_;
    bool entered_ = false;
    bool finished_ = false;
    bool answer_opened_ = false;
    int opened_answer_ = 0;
    std::string text_path_;
    std::string dialog_path_;
    Zest::Image* background_ = nullptr; // the image cache's
    std::unique_ptr<FaderPushScreenEffect> effect_;
    std::shared_ptr<DialogPage> page_;
};

} // namespace tavok::sunvale
