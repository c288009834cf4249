#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "commands/base/command.h"
#include "engine/audio/audio_object.h"
#include "engine/scene/component.h"

namespace kvr::app {

/// Plays audio items one after another, once.
class PlayAudioSequence final : public commands::Command {
public:
    PlayAudioSequence(std::string trackName, std::vector<std::string> items)
        : trackName(std::move(trackName)), items(std::move(items)) {}

    void Stop();

private:
    engine::Routine execute() override;
    bool isSounding() const { return activeSound && activeSound->IsPlaying(); }

    std::string trackName;
    std::vector<std::string> items;
    engine::Ref<engine::AudioObject> activeSound;
    bool stopped = false;
};

/// Named channels of named tracks; each channel plays at most one. Names match in any case, and mistakes are logged.
class BackgroundAudio final : public engine::Component {
public:
    /// An ordered list of audio items.
    class Track {
    public:
        static void Describe(engine::Type<Track>& type);

        const std::string& Name() const { return name; }
        const std::vector<std::string>& Items() const { return sequence; }
        /// A track that is playing goes on where it is. Answers what is wrong with the track, if anything.
        std::optional<std::string> Play();
        void Stop();

    private:
        std::string name;
        std::vector<std::string> sequence;
        std::shared_ptr<PlayAudioSequence> activeSequence;
    };

    class Channel {
    public:
        static void Describe(engine::Type<Channel>& type);

        const std::string& Name() const { return name; }
        /// The track played last, even if it has stopped.
        std::optional<std::string> ActiveTrack() const;
        /// Answers what went wrong, if anything.
        std::optional<std::string> PlayTrack(const std::string& track);
        void Stop();

    private:
        std::string name;
        std::vector<Track> tracks;
        std::optional<std::size_t> activeTrack;
    };

    static void Describe(engine::Type<BackgroundAudio>& type);

    std::span<const Channel> GetChannels() const { return channels; }
    void PlayTrack(const std::string& channel, const std::string& track);
    void StopChannel(const std::string& channelName);

private:
    Channel* findChannel(const std::string& name);

    std::vector<Channel> channels;
};

}  // namespace kvr::app
