/*
 * Fetches localization releases through the session and puts them in the local repository. Request
 * and OnStart both lead to askIfWanted, which sends the current locale and the stored checksums
 * once the flags allow it. The reply passes through the processors, then into the repository, and
 * marks the provider initialized. A disconnect resets the loading and initialized flags, so a
 * later Request asks again.
 */
#include "net/localization/localization_provider.h"

#include "core/text/format.h"
#include "engine/base/log.h"

namespace kvr::net {

using namespace engine;

void GetAllLocalizationReleases::Describe(Type<GetAllLocalizationReleases>& type) {
    type.Base<NetworkMessageEvent>()
        .Field("locale", &GetAllLocalizationReleases::Locale)
        .Field("keyedChecksums", &GetAllLocalizationReleases::KeyedChecksums);
}

void AllLocalizationReleases::Describe(Type<AllLocalizationReleases>& type) {
    type.Base<NetworkMessageEvent>()
        .Field("locale", &AllLocalizationReleases::Locale)
        .Field("releases", &AllLocalizationReleases::Releases)
        .Field("version", &AllLocalizationReleases::Version);
}

void LocalizationProvider::OnStart() {
    repository = core::Finder::FindOrThrow<content::ILocaleRepository>();
    session = SessionProvider::Find();
    session->AddListener<AllLocalizationReleases>(this, &LocalizationProvider::onReleases);
    session->AddListener<SessionProvider::Disconnected>(this, &LocalizationProvider::onDisconnected);
    // Must precede askIfWanted, which does nothing until this is set. A Request made earlier is
    // sent from here.
    started = true;
    askIfWanted();
}

void LocalizationProvider::OnDestroy() {
    // The session is still unset if OnStart never ran, and then there are no listeners to remove.
    if (!session) return;
    session->RemoveListener<AllLocalizationReleases>(this, &LocalizationProvider::onReleases);
    session->RemoveListener<SessionProvider::Disconnected>(this, &LocalizationProvider::onDisconnected);
}

void LocalizationProvider::Request() {
    requested = true;
    askIfWanted();
}

void LocalizationProvider::Clear() {
    if (!started) return;
    repository->Clear();
    initialized = false;
}

void LocalizationProvider::askIfWanted() {
    // At most one request is under way, and none is sent once a reply has been handled, until
    // Clear or a disconnect resets initialized.
    if (!requested || !started || initialized || loading) return;
    const auto request = std::make_shared<GetAllLocalizationReleases>();
    core::ErrorInfo outcome;
    request->Locale = core::ToText(content::TextLocalization::CurrentLocale());
    request->KeyedChecksums = repository->GetChecksums(outcome);
    report(outcome);
    session->Write(request);
    // Only now, since a write without a session throws; and a channel of the app's own may have answered already.
    loading = !initialized;
}

void LocalizationProvider::onReleases(AllLocalizationReleases& reply) {
    core::ErrorInfo unheeded;
    if (!reply.Releases.empty()) {
        store(reply.Releases);
    } else if (repository->GetChecksums(unheeded).empty()) {
        report(NoReleases);
    }
    version = reply.Version;
    initialized = true;
    loading = false;
}

void LocalizationProvider::store(content::LocalizationReleases& releases) {
    // Exceptions end here, so onReleases still records the version and clears loading after a
    // failed write. A processor that throws keeps the releases from being written at all.
    try {
        for (const auto& processor : processors) processor->Process(releases);
        report(repository->Write(releases));
    } catch (...) {
        Log::Error(core::Format("Caught error trying to write LocalizationReleases to LocalizationDB. Releases({0})",
                                releases.size()));
        for (const auto& [name, release] : releases)
            Log::Error(core::Format("  release: {0}, releaseObj: {1}", name, release.Md5));
        Log::CurrentException();
    }
}

void LocalizationProvider::report(const core::ErrorInfo& outcome) const {
    if (errorHandler) errorHandler->Handle(outcome);
}

}  // namespace kvr::net
