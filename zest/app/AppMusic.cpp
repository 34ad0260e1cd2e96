/*
 * Chooses a music player for the run and forwards calls to the one it owns.
 */
#include "zest/app/AppMusic.h"

#include "platform/audio/Mixer.h"
#include "zest/music/BassMusicInterface.h"
#include "zest/music/FModMusicInterface.h"
#include "zest/music/MixerMusicBackend.h"

namespace Zest
{

AppMusic::AppMusic() = default;

AppMusic::~AppMusic() = default;

std::unique_ptr<MusicInterface> AppMusic::Create(std::shared_ptr<platform::audio::Mixer> mixer, bool noSound,
                                                 bool useFMod, const std::string& cacheFolder)
{
    // Tested first, so noSound wins over useFMod; the plain base class serves as the silent
    // player. cacheFolder matters only to the FMod player.
    if (noSound || !mixer)
        return std::make_unique<MusicInterface>();
    auto backend = std::make_shared<MixerMusicBackend>(std::move(mixer));
    if (useFMod)
        return std::make_unique<FModMusicInterface>(std::move(backend), cacheFolder);
    return std::make_unique<BassMusicInterface>(std::move(backend));
}

void AppMusic::Start(std::unique_ptr<MusicInterface> player)
{
    // A second Start deletes the player before it, so pointers obtained from Player() must not be
    // kept across it.
    player_ = std::move(player);
}

void AppMusic::Stop()
{
    // Player() is null again afterwards, and the calls below do nothing until another Start.
    player_.reset();
}

void AppMusic::Update()
{
    if (player_)
        player_->Update();
}

void AppMusic::SetVolume(double volume)
{
    if (player_)
        player_->SetVolume(volume);
}

void AppMusic::StopAll()
{
    if (player_)
        player_->StopAllMusic();
}

} // namespace Zest
