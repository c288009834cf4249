#pragma once

#include "net/features/feature_messages.h"
#include "net/session/session_provider.h"

namespace kvr::net {

/// The features that the game server has opened or closed. Once they have been requested, every new session asks.
class FeatureSwitchboard : public engine::Component,
                           public virtual core::IVersionedModel,
                           public virtual data::IAsyncData {
public:
    /// Whether the feature is open. Names are kept in lower case, and one that is unknown counts as closed.
    bool GetStatus(const std::string& feature) const;

    bool Initialized() const override { return initialized; }
    void Request() override;
    std::uint64_t Version() override { return version; }

    void OnStart() override;
    void OnDestroy() override;

private:
    void listen(bool listening);
    void askIfWanted();
    void onAllStatuses(AllFeatureStatuses_v2& message);
    void onOpened(FeatureIsOpen& message);
    void onClosed(FeatureIsClosed& message);
    void onDisconnected();
    void write(const Feature& feature, bool open);

    /// Absent until it has started.
    engine::Ref<SessionProvider> session;
    engine::OrderedMap<std::string, bool> features;
    bool requested = false;
    bool loading = false;
    bool initialized = false;
    std::uint64_t version = 1;
};

}  // namespace kvr::net
