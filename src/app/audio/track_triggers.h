#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace kvr::app {

/// Plays a track of the scene's `BackgroundAudio` when it is told to.
class PlayTrack : public engine::Component {
public:
    static void Describe(engine::Type<PlayTrack>& type);

    void Play();

private:
    std::string channel;
    std::string track;
};

class PlayTrackOnStart final : public PlayTrack {
public:
    void OnStart() override { Play(); }
};

class StopChannelOnStart final : public engine::Component {
public:
    static void Describe(engine::Type<StopChannelOnStart>& type);

    void OnStart() override;

private:
    std::string channel;
};

BOOST_DEFINE_ENUM_CLASS(LifecycleEvent, Created, Started, Enabled, Disabled, Destroyed)

/// Plays tracks at moments of its own life. An entry without a channel or a track is skipped.
class PlayTrackOnBehaviourEvent final : public engine::Component {
public:
    struct TrackData {
        static void Describe(engine::Type<TrackData>& type);

        LifecycleEvent Event = LifecycleEvent::Created;
        std::string Channel;
        std::string Track;
    };

    static void Describe(engine::Type<PlayTrackOnBehaviourEvent>& type);

    void OnCreate() override { playTracksOf(LifecycleEvent::Created); }
    void OnStart() override { playTracksOf(LifecycleEvent::Started); }
    void OnEnable() override { playTracksOf(LifecycleEvent::Enabled); }
    void OnDisable() override { playTracksOf(LifecycleEvent::Disabled); }
    void OnDestroy() override { playTracksOf(LifecycleEvent::Destroyed); }

private:
    void playTracksOf(LifecycleEvent moment) const;

    std::vector<TrackData> trackDataArray;
};

}  // namespace kvr::app
