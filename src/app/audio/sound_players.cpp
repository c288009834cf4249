/*
 * Starts sounds on behalf of scene objects, and for some of them stops the sounds again. Those
 * that only start a sound pass its name on and drop the result. `LoopSound` and `PlayAudioSound`
 * keep the playing sound in a member for a later stop. `PlayAudioSoundWithDelay` keeps it inside a
 * routine instead, which watches a flag that `Stop()` sets.
 */
#include "app/audio/sound_players.h"

#include "core/text/format.h"
#include "engine/audio/audio_controller.h"
#include "engine/base/exceptions.h"
#include "engine/time/time.h"

namespace kvr::app {

using namespace engine;

namespace {

void playUnlessSkipped(const std::string& sound, bool skipAtMatchStart) {
    // The sound is left out only when the component allows skipping and `MatchStartAudioSkip()` is
    // true at this moment.
    if (!skipAtMatchStart || !TambleAudioUtil::MatchStartAudioSkip()) TambleAudioUtil::Play(sound);
}

void stopAndForget(PlayingSound& sound) {
    // The handle is emptied before the stop, so a second call finds null and does nothing.
    if (const PlayingSound stopped = std::exchange(sound, nullptr)) stopped->Stop();
}

}  // namespace

void AnimationPlaySound::Describe(Type<AnimationPlaySound>& type) {
    type.Base<Component>()
        .Field("location", &AnimationPlaySound::location)
        .Operation("PlaySound", &AnimationPlaySound::PlaySound);
}

void LoopSound::Describe(Type<LoopSound>& type) {
    type.Base<Component>()
        .Field("loop", &LoopSound::loop)
        .Field("stopLoopingWhenDisabled", &LoopSound::stopLoopingWhenDisabled)
        .Operation("StartLooping", &LoopSound::StartLooping)
        .Operation("StopLooping", &LoopSound::StopLooping);
}

void LoopSound::StopLooping() {
    stopAndForget(playing);
}

void LoopSound::OnDisable() {
    // Otherwise the loop outlasts the disabling, and the handle is kept so that `StopLooping()`
    // can still end it.
    if (stopLoopingWhenDisabled) StopLooping();
}

void WuxClickEventPlaySound::Describe(Type<WuxClickEventPlaySound>& type) {
    type.Base<Component>()
        .Field("Click", &WuxClickEventPlaySound::Click)
        .Field("StartDrag", &WuxClickEventPlaySound::StartDrag)
        .Field("StopDrag", &WuxClickEventPlaySound::StopDrag)
        .Operation("PlayClick", &WuxClickEventPlaySound::PlayClick)
        .Operation("PlayStartDrag", &WuxClickEventPlaySound::PlayStartDrag)
        .Operation("PlayStopDrag", &WuxClickEventPlaySound::PlayStopDrag);
}

void AnimationPlaySoundByIndex::Describe(Type<AnimationPlaySoundByIndex>& type) {
    type.Base<Component>()
        .Field("sounds", &AnimationPlaySoundByIndex::sounds)
        .Field("conditionallySkipMatchStartAudio", &AnimationPlaySoundByIndex::conditionallySkipMatchStartAudio)
        .Operation("PlaySound", &AnimationPlaySoundByIndex::PlaySound);
}

void AnimationPlaySoundByIndex::PlaySound(int index) {
    // The signed size matters here. With three sounds, index 3 returns quietly while -1 passes on
    // to the exception below. Compared with an unsigned size, -1 would turn into a huge number and
    // return here too.
    if (index >= std::ssize(sounds)) return;
    // Below the count but no place in the list: the animation that sent it is wrong, and says so.
    if (index < 0) throw ArgumentOutOfRangeException(core::Format("index: {0}", index));
    playUnlessSkipped(sounds[index], conditionallySkipMatchStartAudio);
}

void PlaySoundByName::Describe(Type<PlaySoundByName>& type) {
    type.Base<Component>()
        .Field("conditionallySkipMatchStartAudio", &PlaySoundByName::conditionallySkipMatchStartAudio)
        .Operation("PlaySound", &PlaySoundByName::PlaySound);
}

void PlaySoundByName::PlaySound(const std::string& name) {
    playUnlessSkipped(name, conditionallySkipMatchStartAudio);
}

void PlayAudioSound::Describe(Type<PlayAudioSound>& type) {
    type.Base<Component>()
        .Field("SoundName", &PlayAudioSound::SoundName)
        .Operation("Play", &PlayAudioSound::Play)
        .Operation("Stop", &PlayAudioSound::Stop);
}

void PlayAudioSound::Play() {
    // The handle is replaced, so `Stop()` reaches only the sound of the latest call.
    playingSound = AudioController::Instance()->Play(SoundName);
}

void PlayAudioSound::Stop() {
    stopAndForget(playingSound);
}

void PlayAudioSoundWithDelay::Describe(Type<PlayAudioSoundWithDelay>& type) {
    type.Base<Component>()
        .Field("soundName", &PlayAudioSoundWithDelay::soundName)
        .Field("delay", &PlayAudioSoundWithDelay::delay)
        .Field("playWhenEnabled", &PlayAudioSoundWithDelay::playWhenEnabled)
        .Operation("Stop", &PlayAudioSoundWithDelay::Stop);
}

void PlayAudioSoundWithDelay::OnEnable() {
    // This test and the one in `OnStart` are opposites, so the first enabling and the start
    // together begin one routine, not two.
    if (playWhenEnabled) StartRoutine(playAfterDelay());
}

void PlayAudioSoundWithDelay::OnStart() {
    if (!playWhenEnabled) StartRoutine(playAfterDelay());
}

Routine PlayAudioSoundWithDelay::playAfterDelay() {
    // Clears a request left from an earlier run, which would otherwise call off this one at once.
    stopRequested = false;
    const float start = Time::Now();
    // Started at 10 with a delay of 2, this waits until the time reaches 12. A delay of zero skips
    // the loop, and the sound starts right away.
    while (Time::Now() - start < delay && !stopRequested) {
        Time::WakeAt(start + delay);
        co_yield NextFrame;
    }
    // A stop during the delay ends the routine before the sound has begun.
    if (stopRequested) co_return;

    PlayingSound sound = AudioUtil::Play(soundName);
    while (sound && sound->IsPlaying() && !stopRequested) co_yield NextFrame;
    // The wait above also ends when the sound finishes by itself, and then there is nothing to
    // stop.
    if (stopRequested) stopAndForget(sound);
}

}  // namespace kvr::app
