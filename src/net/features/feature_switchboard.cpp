#include "net/features/feature_switchboard.h"

#include "core/platform/kvr_application.h"
#include "core/text/strings.h"

namespace kvr::net {

bool FeatureSwitchboard::GetStatus(const std::string& feature) const {
    const bool* open = features.TryGet(feature);
    return open && *open;
}

void FeatureSwitchboard::Request() {
    requested = true;
    askIfWanted();
}

void FeatureSwitchboard::OnStart() {
    session = SessionProvider::Find();
    listen(true);
    askIfWanted();
}

void FeatureSwitchboard::OnDestroy() {
    if (session) listen(false);
}

void FeatureSwitchboard::listen(bool listening) {
    session->SetListening<AllFeatureStatuses_v2>(listening, this, &FeatureSwitchboard::onAllStatuses);
    session->SetListening<FeatureIsOpen>(listening, this, &FeatureSwitchboard::onOpened);
    session->SetListening<FeatureIsClosed>(listening, this, &FeatureSwitchboard::onClosed);
    session->SetListening<SessionProvider::Disconnected>(listening, this, &FeatureSwitchboard::onDisconnected);
    session->SetListening<SessionProvider::Connected>(listening, this, &FeatureSwitchboard::askIfWanted);
}

void FeatureSwitchboard::askIfWanted() {
    if (initialized || loading || !requested || !session || !session->Initialized()) return;
    session->Write(std::make_shared<GetFeatureStatuses_v2>());
    loading = true;
}

void FeatureSwitchboard::onAllStatuses(AllFeatureStatuses_v2& message) {
    features.clear();
    for (const Feature& feature : message.Open) write(feature, true);
    for (const Feature& feature : message.Closed) write(feature, false);
    initialized = true;
}

void FeatureSwitchboard::onOpened(FeatureIsOpen& message) {
    if (message.Platform == core::KVRApplication::platform()) write(message.Feature, true);
}

void FeatureSwitchboard::onClosed(FeatureIsClosed& message) {
    if (message.Platform == core::KVRApplication::platform()) write(message.Feature, false);
}

void FeatureSwitchboard::onDisconnected() {
    features.clear();
    loading = initialized = false;
    ++version;
}

void FeatureSwitchboard::write(const Feature& feature, bool open) {
    features.insert_or_assign(core::Strings::ToLower(feature.FeatureName), open);
    ++version;
}

}  // namespace kvr::net
