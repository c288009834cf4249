/*
 * Turns requests for a sound into calls to the audio controller, either at once or through a
 * command. Both ways meet in `play()`, so the rules for empty names and a lacking controller are
 * the same for each. The command asks for the controller only when it runs, and it lasts as long
 * as its sound.
 */
#include "app/audio/default_audio_source.h"

#include "engine/audio/audio_controller.h"

namespace kvr::app {

using namespace engine;

namespace {

PlayingSound play(const std::string& sound, std::optional<Vector3> worldPosition, const SoundParent& parent) {
    const auto controller = AudioController::Instance();
    // Callers get null when there is nothing to play, so they must test the result before using
    // it.
    if (sound.empty() || !controller) return nullptr;
    return worldPosition ? controller->PlayAt(sound, *worldPosition, parent) : controller->Play(sound, parent);
}

}  // namespace

PlayingSound DefaultAudioUtilSource::Play(const std::string& sound, const SoundParent& parent) {
    return play(sound, std::nullopt, parent);
}

PlayingSound DefaultAudioUtilSource::Play(const std::string& sound, Vector3 worldPosition, const SoundParent& parent) {
    return play(sound, worldPosition, parent);
}

std::shared_ptr<PlayAudioCommand> DefaultAudioUtilSource::PlayCommand(const std::string& sound,
                                                                      const SoundParent& parent) {
    return std::make_shared<DefaultPlayAudioCommand>(sound, std::nullopt, parent);
}

std::shared_ptr<PlayAudioCommand> DefaultAudioUtilSource::PlayCommand(const std::string& sound, Vector3 worldPosition,
                                                                      const SoundParent& parent) {
    return std::make_shared<DefaultPlayAudioCommand>(sound, worldPosition, parent);
}

Routine DefaultPlayAudioCommand::execute() {
    // With a null result the loop below is never entered, and the command completes without
    // waiting a frame.
    AudioObject = play(sound, worldPosition, parent);
    while (AudioObject && AudioObject->IsPlaying()) co_yield NextFrame;
}

}  // namespace kvr::app
