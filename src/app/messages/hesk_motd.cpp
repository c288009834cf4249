/*
 * Fetches the message of the day over the game session. HeskMotd holds the texts and owns a
 * HeskMotdSource, which sends the request and writes either answer back through deliver.
 */
#include "app/messages/hesk_motd.h"

#include <utility>

namespace kvr::app {

using namespace engine;

void Motd::Describe(Type<Motd>& type) {
    type.Base<net::NetworkMessageEvent>()
        .Field("id", &Motd::MessageID)
        .Field("title", &Motd::Title)
        .Field("text", &Motd::Message);
}

HeskMotdSource::HeskMotdSource(Ref<HeskMotd> motd, Ref<net::SessionProvider> provider)
    : HeskSource(std::move(provider)), motd(std::move(motd)) {
    // Registered at once, unlike the answers, so that a disconnect counts even before the first
    // request.
    sessionProvider->AddListener<net::SessionProvider::Disconnected>(this, &HeskMotdSource::onDisconnected);
}

void HeskMotdSource::Initialize() {
    if (loadingMotd) return;
    // An answer is heard only once it has been asked for.
    if (!std::exchange(listening, true)) {
        sessionProvider->AddListener<NoMotdSet>(this, &HeskMotdSource::onNoMotdSet);
        sessionProvider->AddListener<Motd>(this, &HeskMotdSource::onMotd);
    }
    // Writing throws without a session, and must not leave a request marked as out.
    sessionProvider->Write(std::make_shared<GetMotd>());
    loadingMotd = true;
}

void HeskMotdSource::onDisconnected() {
    // The lost session will not answer any more; left set, the flag would make Initialize return
    // early from then on.
    loadingMotd = false;
    if (motd) motd->hasBeenViewed = false;
}

void HeskMotdSource::deliver(std::string title, std::string body) {
    loadingMotd = false;
    if (!motd) return;
    motd->title = std::move(title);
    // Both texts are in place before the data is marked as changed and initialized.
    motd->body = std::move(body);
    motd->markDirty();
    motd->setInitialized(true);
}

void HeskMotd::Request() {
    if (!Initialized()) findSource().Initialize();
}

HeskMotdSource& HeskMotd::findSource() {
    // Made by whichever comes first, OnStart or Request, and kept so that listeners are not
    // registered twice.
    if (!source) source = std::make_unique<HeskMotdSource>(this, net::SessionProvider::Find());
    return *source;
}

}  // namespace kvr::app
