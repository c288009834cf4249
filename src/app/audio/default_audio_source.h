/*
 * Offers sounds by name in two forms, as an immediate call that returns the playing sound and as a
 * command that plays it when run.
 */
#pragma once

#include <optional>

#include "app/audio/audio_util.h"

namespace kvr::app {

/// Plays through the audio controller; without one, and for an empty name, it plays nothing.
class DefaultAudioUtilSource final : public IAudioUtilSource {
public:
    PlayingSound Play(const std::string& sound, const SoundParent& parent) override;
    PlayingSound Play(const std::string& sound, engine::Vector3 worldPosition, const SoundParent& parent) override;
    std::shared_ptr<PlayAudioCommand> PlayCommand(const std::string& sound, const SoundParent& parent) override;
    std::shared_ptr<PlayAudioCommand> PlayCommand(const std::string& sound, engine::Vector3 worldPosition,
                                                  const SoundParent& parent) override;
};

// Keeps its own copies of the name, position and parent, because it may run long after the
// references given to `PlayCommand` have gone.
class DefaultPlayAudioCommand final : public PlayAudioCommand {
public:
    DefaultPlayAudioCommand(std::string sound, std::optional<engine::Vector3> worldPosition, SoundParent parent)
        : sound(std::move(sound)), worldPosition(worldPosition), parent(std::move(parent)) {}

private:
    engine::Routine execute() override;

    std::string sound;
    // Empty for a sound without a place of its own, which makes `play()` choose the controller's
    // `Play` over `PlayAt`.
    std::optional<engine::Vector3> worldPosition;
    SoundParent parent;
};

}  // namespace kvr::app
