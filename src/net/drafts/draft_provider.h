#pragma once

#include "data/models/versioned_value.h"
#include "data/providers/map_provider.h"
#include "net/drafts/draft_messages.h"
#include "net/session/session_provider.h"

namespace kvr::net {

struct DraftCollectionInfo {
    explicit DraftCollectionInfo(const SerializableDraftCollectionInfo& collection);
    explicit DraftCollectionInfo(std::vector<core::ArchetypeID> picks) : PreviousPicks(std::move(picks)) {}

    std::vector<core::ArchetypeID> PreviousPicks;
};

/// One running draft. Its state and its collection are null once it has ended.
class DraftVersionModel : public core::VersionedModel {
public:
    using StatePtr = std::shared_ptr<net::DraftUserState>;

    explicit DraftVersionModel(core::DraftEntryID id) : DraftEntryID(id) {}

    /// Throws `ArgumentNullException` without a state.
    void UpdateState(const StatePtr& state);
    void Clear();

    const core::DraftEntryID DraftEntryID;
    data::VersionedProperty<StatePtr> DraftUserState{[this] { markDirty(); }};
    data::VersionedProperty<std::shared_ptr<const DraftCollectionInfo>> Collection{[this] { markDirty(); }};
};

using DraftPtr = std::shared_ptr<DraftVersionModel>;

class IDraftSource {
public:
    virtual ~IDraftSource() = default;
    virtual void Request() = 0;
};

/// The player's running drafts.
class DraftProvider final : public data::MapProvider<core::DraftEntryID, DraftPtr>, public virtual data::IAsyncData {
public:
    void SetSource(std::shared_ptr<IDraftSource> value) { source = std::move(value); }
    /// Throws without a source.
    void Request() override;

    /// Adds the draft when it is new.
    void UpdateState(const core::DraftEntryID& id, const DraftVersionModel::StatePtr& state);
    void DraftEnded(const net::DraftEnded& message);
    void Clear();

private:
    std::shared_ptr<IDraftSource> source;
};

/// Fills the provider from the game server on the first request of each session, and keeps it current.
class HeskDraftSource final : public HeskSource, public IDraftSource {
public:
    HeskDraftSource(engine::Ref<DraftProvider> model, engine::Ref<SessionProvider> sessionProvider);

    void Initialize() override;
    void Request() override { Initialize(); }

private:
    void onDisconnected();
    void onActiveDrafts(ActiveDrafts& message);
    void onStateUpdated(DraftStateUpdated& message) { model->UpdateState(message.InstanceID, message.State); }
    void onEnded(DraftEnded& message) { model->DraftEnded(message); }

    engine::Ref<DraftProvider> model;
    bool initialized = false;
};

}  // namespace kvr::net
