/*
 * Keeps a model of each running draft in step with the server. The provider passes a request to
 * its source, which listens, asks for the active drafts and fills the provider from the answer;
 * later messages then update or end single drafts. A disconnection clears the provider and lets
 * the next request ask again.
 */
#include "net/drafts/draft_provider.h"

namespace kvr::net {

using namespace engine;

namespace {

// Goes through `UpdateState`, so a null state throws and no draft without a state reaches the map.
DraftPtr newDraft(const core::DraftEntryID& id, const DraftVersionModel::StatePtr& state) {
    const auto draft = std::make_shared<DraftVersionModel>(id);
    draft->UpdateState(state);
    return draft;
}

}  // namespace

DraftCollectionInfo::DraftCollectionInfo(const SerializableDraftCollectionInfo& collection) {
    for (const auto& pick : collection.PreviousPicks) PreviousPicks.push_back(pick.first);
}

void DraftVersionModel::UpdateState(const StatePtr& state) {
    if (!state) throw ArgumentNullException("state");
    DraftUserState.SetValue(state);
    // Made anew from each state, so a collection set separately lasts only until the next update.
    Collection.SetValue(std::make_shared<DraftCollectionInfo>(state->Collection));
}

void DraftVersionModel::Clear() {
    DraftUserState.SetValue(nullptr);
    Collection.SetValue(nullptr);
}

void DraftProvider::Request() {
    if (!source) throw InvalidOperationException("The draft provider has no source.");
    source->Request();
}

void DraftProvider::UpdateState(const core::DraftEntryID& id, const DraftVersionModel::StatePtr& state) {
    const DraftPtr* draft = writableAll.TryGetValue(id);
    // A known draft is updated in place, so its holders see the new state.
    draft ? (*draft)->UpdateState(state) : writableAll.Add(id, newDraft(id, state));
}

void DraftProvider::DraftEnded(const net::DraftEnded& message) {
    // Cleared before it leaves the map, so that code still holding the draft sees that it has
    // ended.
    if (const DraftPtr* draft = writableAll.TryGetValue(message.InstanceID)) (*draft)->Clear();
    writableAll.Remove(message.InstanceID);
}

void DraftProvider::Clear() {
    writableAll.Clear();
    setInitialized(false);
}

HeskDraftSource::HeskDraftSource(Ref<DraftProvider> model, Ref<SessionProvider> session)
    : HeskSource(std::move(session)), model(std::move(model)) {
    sessionProvider->AddListener<SessionProvider::Disconnected>(this, &HeskDraftSource::onDisconnected);
}

void HeskDraftSource::Initialize() {
    if (initialized) return;
    sessionProvider->AddListener<ActiveDrafts>(this, &HeskDraftSource::onActiveDrafts);
    sessionProvider->AddListener<DraftStateUpdated>(this, &HeskDraftSource::onStateUpdated);
    sessionProvider->AddListener<DraftEnded>(this, &HeskDraftSource::onEnded);
    // Sent after the listeners are added, so that even an immediate answer finds them.
    sessionProvider->Write(std::make_shared<GetActiveDrafts>());
    // Means that the list was asked for, not that it has arrived.
    initialized = true;
}

void HeskDraftSource::onDisconnected() {
    initialized = false;
    model->Clear();
}

void HeskDraftSource::onActiveDrafts(ActiveDrafts& message) {
    // Built aside, so a null state throws before the provider changes.
    OrderedMap<core::DraftEntryID, DraftPtr> drafts;
    for (const auto& [id, state] : message.States) drafts.Add(id, newDraft(id, state));
    model->Initialize(drafts);
}

}  // namespace kvr::net
