/*
 * Plays named tracks on named channels, where a track is a list of audio items that runs as one
 * command. A request goes down from the component to the channel and on to the track, which wraps
 * its items in a sequence and hands that to `CommandUtil`. What goes wrong comes back up as
 * optional text, and the component logs it. The channel remembers its track by index, and the
 * track shares ownership of its sequence, so that a later stop can still reach the sound.
 */
#include "app/audio/background_audio.h"

#include <algorithm>

#include "commands/runners/command_util.h"
#include "core/text/format.h"
#include "core/text/strings.h"
#include "engine/audio/audio_controller.h"
#include "engine/base/log.h"

namespace kvr::app {

using namespace engine;

namespace {

auto findNamed(auto& list, const std::string& name) {
    return std::ranges::find_if(list,
                                [&](const auto& each) { return core::Strings::EqualsIgnoreCase(each.Name(), name); });
}

}  // namespace

void PlayAudioSequence::Stop() {
    if (Completed()) return;
    // Stopping the sound alone would only end the wait in `execute()`, which would then go on to
    // the next item. The flag ends the loop as well.
    stopped = true;
    if (isSounding()) activeSound->Stop();
}

Routine PlayAudioSequence::execute() {
    for (std::size_t index = 0; index < items.size() && !stopped; ++index) {
        // An empty item is logged and passed over, so the items after it still play.
        if (items[index].empty()) {
            Log::Warning(core::Format("Track {0} contains empty item at index {1}", trackName, index));
        } else if (const auto audio = AudioController::Instance()) {
            activeSound = audio->Play(items[index]);
            while (isSounding()) co_yield NextFrame;
        }
    }
}

void BackgroundAudio::Track::Describe(Type<Track>& type) {
    type.Field("name", &Track::name).Field("sequence", &Track::sequence);
}

std::optional<std::string> BackgroundAudio::Track::Play() {
    // A sequence that is still running is left alone, and empty elements are then not reported
    // again.
    if (activeSequence && !activeSequence->Completed()) return std::nullopt;
    const auto emptyItems = std::ranges::count(sequence, std::string());
    // With items "a", "" and "b" the count is 1 of 3, so the track plays and the message is
    // returned too. With two empty items nothing starts, and only the message is returned. A track
    // with no items does neither.
    if (emptyItems < std::ssize(sequence)) {
        activeSequence = std::make_shared<PlayAudioSequence>(name, sequence);
        commands::CommandUtil::Execute(activeSequence);
    }
    if (emptyItems == 0) return std::nullopt;
    return core::Format("Track {0} contains empty elements!", name);
}

void BackgroundAudio::Track::Stop() {
    // The member is cleared first, so the next `Play()` builds a new sequence even if the stopped
    // one has not completed yet.
    if (const auto playing = std::exchange(activeSequence, nullptr)) playing->Stop();
}

void BackgroundAudio::Channel::Describe(Type<Channel>& type) {
    type.Field("name", &Channel::name).Field("tracks", &Channel::tracks);
}

std::optional<std::string> BackgroundAudio::Channel::ActiveTrack() const {
    return activeTrack ? std::optional(tracks[*activeTrack].Name()) : std::nullopt;
}

std::optional<std::string> BackgroundAudio::Channel::PlayTrack(const std::string& track) {
    const auto found = findNamed(tracks, track);
    if (found == tracks.end()) return core::Format("Channel {0} does not contain track {1}", name, track);
    const auto index = static_cast<std::size_t>(found - tracks.begin());
    // An unset `activeTrack` differs from any index, and `Stop()` then does nothing. Asking for
    // the same track again skips the stop, so it plays on. The index must change only afterwards,
    // because `Stop()` acts on the old one.
    if (activeTrack != index) Stop();
    activeTrack = index;
    return found->Play();
}

void BackgroundAudio::Channel::Stop() {
    if (activeTrack) tracks[*activeTrack].Stop();
}

void BackgroundAudio::Describe(Type<BackgroundAudio>& type) {
    type.Base<Component>()
        .Field("channels", &BackgroundAudio::channels)
        .Operation("StopChannel", &BackgroundAudio::StopChannel);
}

void BackgroundAudio::PlayTrack(const std::string& channel, const std::string& track) {
    // When both names are empty, this test lets the call through and `findChannel` reports the
    // channel, so one error is logged instead of two.
    if (!channel.empty() && track.empty()) return Log::Error("Track must be specified.", this);
    Channel* found = findChannel(channel);
    if (!found) return;
    if (const auto error = found->PlayTrack(track)) Log::Error(*error, this);
}

void BackgroundAudio::StopChannel(const std::string& channelName) {
    if (Channel* found = findChannel(channelName)) found->Stop();
}

BackgroundAudio::Channel* BackgroundAudio::findChannel(const std::string& name) {
    if (name.empty()) {
        Log::Error("Channel must be specified.", this);
        return nullptr;
    }
    // The first match wins if names differ only in case. The pointer leads into `channels` and
    // holds only as long as that vector is not changed.
    if (const auto found = findNamed(channels, name); found != channels.end()) return &*found;
    Log::Error(core::Format("Channel {0} could not be found.", name), this);
    return nullptr;
}

}  // namespace kvr::app
