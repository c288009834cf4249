#pragma once

#include "content/localization/locale_repository.h"
#include "net/session/session_provider.h"

namespace kvr::net {

struct GetAllLocalizationReleases : NetworkMessageEvent {
    static void Describe(engine::Type<GetAllLocalizationReleases>& type);

    std::string Locale;
    core::ILocalizer::Checksums KeyedChecksums;
};

struct AllLocalizationReleases : NetworkMessageEvent {
    static void Describe(engine::Type<AllLocalizationReleases>& type);

    std::optional<std::string> Locale;
    content::LocalizationReleases Releases;
    std::optional<std::string> Version;
};

/// Sees every release before it is stored.
class ILocalizationProcessor {
public:
    virtual ~ILocalizationProcessor() = default;
    virtual void Process(content::LocalizationReleases& releases) = 0;
};

/// Asks the server for the texts that the local store lacks, and stores what comes.
class LocalizationProvider final : public engine::Component, public virtual data::IAsyncData {
public:
    /// Neither the server nor the store has any text.
    static constexpr int NoReleases = 2700200;

    bool Initialized() const override { return initialized; }
    /// Asks now or, when it has not started yet, as it starts.
    void Request() override;
    /// Empties the store's checksums, so that the next request asks for everything.
    void Clear();
    const std::optional<std::string>& Version() const { return version; }

    void AddProcessor(std::shared_ptr<ILocalizationProcessor> processor) { processors.push_back(std::move(processor)); }
    /// It hears every outcome of the store, success too; without one they are dropped.
    void SetErrorHandler(std::shared_ptr<core::IHandleErrorInfo> handler) { errorHandler = std::move(handler); }

    void OnStart() override;
    void OnDestroy() override;

private:
    void askIfWanted();
    void onDisconnected() { initialized = loading = false; }
    void onReleases(AllLocalizationReleases& reply);
    void store(content::LocalizationReleases& releases);
    void report(const core::ErrorInfo& outcome) const;

    engine::Ref<content::ILocaleRepository> repository;
    engine::Ref<SessionProvider> session;
    std::optional<std::string> version;
    std::vector<std::shared_ptr<ILocalizationProcessor>> processors;
    std::shared_ptr<core::IHandleErrorInfo> errorHandler;
    bool started = false;
    bool requested = false;
    bool loading = false;
    bool initialized = false;
};

}  // namespace kvr::net
