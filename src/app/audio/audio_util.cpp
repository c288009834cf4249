/*
 * Offers two separate ways to play a sound by name. `AudioUtil` forwards to a replaceable source,
 * which is created on first use if none was set. `TambleAudioUtil` goes directly to the audio
 * controller and does not use that source. Both keep what they must remember in one shared
 * `AudioState`.
 */
#include "app/audio/audio_util.h"

#include "app/audio/default_audio_source.h"
#include "engine/audio/audio_controller.h"
#include "engine/base/global.h"
#include "engine/base/log.h"

namespace kvr::app {

using namespace engine;

namespace {

struct AudioState {
    std::shared_ptr<IAudioUtilSource> source;
    bool matchStartAudioSkip = false;
};

AudioState& state() {
    return Global<AudioState>::Get();
}

// Installs the default source when it is missing. From then on `SetSource` is refused, so a custom
// source must be set before the first sound is played or a play command is requested.
IAudioUtilSource& source() {
    if (!state().source) state().source = std::make_shared<DefaultAudioUtilSource>();
    return *state().source;
}

}  // namespace

void AudioUtil::SetSource(std::shared_ptr<IAudioUtilSource> source) {
    // A second source is logged and dropped, and the one in place stays.
    if (Initialized()) return Log::Error("IAudioUtilSource is not null!");
    state().source = std::move(source);
}

bool AudioUtil::Initialized() {
    // Looks at the state directly, because `source()` would install the default and make the
    // answer true.
    return state().source != nullptr;
}

PlayingSound AudioUtil::Play(const std::string& sound, const SoundParent& parent) {
    return source().Play(sound, parent);
}

PlayingSound AudioUtil::Play(const std::string& sound, Vector3 worldPosition, const SoundParent& parent) {
    return source().Play(sound, worldPosition, parent);
}

// `transform` is ignored for `Default` and may be empty there. The other two locations read its
// position, so they need a real one.
PlayingSound AudioUtil::Play(const std::string& sound, PlayAudioLocation location, const SoundParent& transform) {
    switch (location) {
        case PlayAudioLocation::Default:
            return Play(sound);
        case PlayAudioLocation::StartAtTransform:
            // Passes the position but no parent, so the sound is not tied to the transform, as it
            // is in the next case.
            return Play(sound, transform->Position());
        case PlayAudioLocation::FollowTransform:
            return Play(sound, transform->Position(), transform);
    }
    // Reached only by a number outside the enum, such as one made by a cast.
    throw ArgumentException("Unexpected value for location: " + std::to_string(static_cast<int>(location)));
}

std::shared_ptr<PlayAudioCommand> AudioUtil::PlayCommand(const std::string& sound, const SoundParent& parent) {
    return source().PlayCommand(sound, parent);
}

std::shared_ptr<PlayAudioCommand> AudioUtil::PlayCommand(const std::string& sound, Vector3 worldPosition,
                                                         const SoundParent& parent) {
    return source().PlayCommand(sound, worldPosition, parent);
}

// A scene without the toolkit's controller, such as the menus in the frames in which they replace the scene that held
// it, plays nothing, as the framework's source does: a control's sound must not stop its select or press.
PlayingSound TambleAudioUtil::Play(const std::string& sound, const SoundParent& parent) {
    const Ref<AudioController> audio = AudioController::Instance();
    return sound.empty() || !audio ? nullptr : audio->Play(sound, parent);
}

PlayingSound TambleAudioUtil::Play(const std::string& sound, Vector3 globalPosition) {
    const Ref<AudioController> audio = AudioController::Instance();
    return sound.empty() || !audio ? nullptr : audio->PlayAt(sound, globalPosition);
}

// The flag is only stored here. Neither `Play` above looks at it, so a component that should be
// silent has to ask for itself.
bool TambleAudioUtil::MatchStartAudioSkip() {
    return state().matchStartAudioSkip;
}

void TambleAudioUtil::SetMatchStartAudioSkip(bool skip) {
    state().matchStartAudioSkip = skip;
}

}  // namespace kvr::app
