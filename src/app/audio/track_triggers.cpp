/*
 * Passes requests from scene objects on to `BackgroundAudio`, which is looked up anew for each
 * request and not kept. The requests come from a call, from an object's start or from other
 * moments of its life.
 */
#include "app/audio/track_triggers.h"

#include "app/audio/background_audio.h"
#include "core/services/finder.h"

namespace kvr::app {

using namespace engine;

void PlayTrack::Describe(Type<PlayTrack>& type) {
    type.Base<Component>()
        .Field("channel", &PlayTrack::channel)
        .Field("track", &PlayTrack::track)
        .Operation("Play", &PlayTrack::Play);
}

void PlayTrack::Play() {
    core::Finder::FindOrThrow<BackgroundAudio>()->PlayTrack(channel, track);
}

void StopChannelOnStart::Describe(Type<StopChannelOnStart>& type) {
    type.Base<Component>().Field("channel", &StopChannelOnStart::channel);
}

void StopChannelOnStart::OnStart() {
    core::Finder::FindOrThrow<BackgroundAudio>()->StopChannel(channel);
}

void PlayTrackOnBehaviourEvent::TrackData::Describe(Type<TrackData>& type) {
    type.Field("Event", &TrackData::Event).Field("Channel", &TrackData::Channel).Field("Track", &TrackData::Track);
}

void PlayTrackOnBehaviourEvent::Describe(Type<PlayTrackOnBehaviourEvent>& type) {
    type.Base<Component>().Field("trackDataArray", &PlayTrackOnBehaviourEvent::trackDataArray);
}

void PlayTrackOnBehaviourEvent::playTracksOf(LifecycleEvent moment) const {
    for (const TrackData& entry : trackDataArray) {
        // The filter comes before the lookup, so an object with no usable entry for this moment
        // never needs a `BackgroundAudio`.
        if (entry.Event != moment || entry.Channel.empty() || entry.Track.empty()) continue;
        // Entries run in list order. If two name different tracks on the same channel for one
        // moment, the later one wins, since a channel stops its old track before playing another.
        core::Finder::FindOrThrow<BackgroundAudio>()->PlayTrack(entry.Channel, entry.Track);
    }
}

}  // namespace kvr::app
