#pragma once

#include <memory>
#include <string>

#include "commands/base/command.h"
#include "engine/audio/audio_object.h"
#include "engine/scene/transform.h"

namespace kvr::app {

/// A sound while it plays; absent when nothing was played, and once it has ended.
using PlayingSound = engine::Ref<engine::AudioObject>;
using SoundParent = engine::Ref<engine::Transform>;

BOOST_DEFINE_ENUM_CLASS(PlayAudioLocation, Default, StartAtTransform, FollowTransform)

/// Plays a sound, and lasts as long as it does.
class PlayAudioCommand : public commands::Command {
public:
    PlayingSound AudioObject;
};

/// What really plays for `AudioUtil`.
class IAudioUtilSource {
public:
    virtual ~IAudioUtilSource() = default;

    virtual PlayingSound Play(const std::string& sound, const SoundParent& parent) = 0;
    virtual PlayingSound Play(const std::string& sound, engine::Vector3 worldPosition, const SoundParent& parent) = 0;
    virtual std::shared_ptr<PlayAudioCommand> PlayCommand(const std::string& sound, const SoundParent& parent) = 0;
    virtual std::shared_ptr<PlayAudioCommand> PlayCommand(const std::string& sound, engine::Vector3 worldPosition,
                                                          const SoundParent& parent) = 0;
};

/// The framework's way to play an item of the audio controller by name.
namespace AudioUtil {

/// Only the first source counts, and the first use of any other operation sets a `DefaultAudioUtilSource`.
void SetSource(std::shared_ptr<IAudioUtilSource> source);
bool Initialized();

PlayingSound Play(const std::string& sound, const SoundParent& parent = {});
PlayingSound Play(const std::string& sound, engine::Vector3 worldPosition, const SoundParent& parent = {});
PlayingSound Play(const std::string& sound, PlayAudioLocation location, const SoundParent& transform);
std::shared_ptr<PlayAudioCommand> PlayCommand(const std::string& sound, const SoundParent& parent = {});
std::shared_ptr<PlayAudioCommand> PlayCommand(const std::string& sound, engine::Vector3 worldPosition,
                                              const SoundParent& parent = {});

}  // namespace AudioUtil

/// The game layer's way: straight to the audio controller, which must exist. An empty name plays nothing.
namespace TambleAudioUtil {

PlayingSound Play(const std::string& sound, const SoundParent& parent = {});
PlayingSound Play(const std::string& sound, engine::Vector3 globalPosition);

/// An edition sets it around the start of a match, to silence the components that heed it.
bool MatchStartAudioSkip();
void SetMatchStartAudioSkip(bool skip);

}  // namespace TambleAudioUtil

}  // namespace kvr::app
