#pragma once

#include "content/localization/localization_db.h"
#include "content/localization/text_localization.h"
#include "engine/scene/component.h"

namespace kvr::content {

/// A set of texts as a server sends it.
struct LocalizationRelease {
    static void Describe(engine::Type<LocalizationRelease>& type);

    std::string Md5;
    std::vector<Localization> LocalizationList;
};

using LocalizationReleases = engine::OrderedMap<std::string, LocalizationRelease>;

/// Stores releases, and knows the checksums of those that it holds.
class ILocaleRepository {
public:
    virtual ~ILocaleRepository() = default;

    virtual core::ErrorInfo Write(const LocalizationReleases& releases) = 0;
    virtual core::ILocalizer::Checksums GetChecksums(core::ErrorInfo& error) = 0;
    virtual void Clear() = 0;
};

/// The repository over a `LocalizationDB`, which someone else opens.
class SqliteLocaleRepository : public engine::Component, public ILocaleRepository {
public:
    /// When any text fails, no checksum is written, so that the releases are asked for again.
    core::ErrorInfo Write(const LocalizationReleases& releases) override;
    core::ILocalizer::Checksums GetChecksums(core::ErrorInfo& error) override;
    core::ErrorInfo SetChecksums(const core::ILocalizer::Pairs& checksums);
    void Clear() override { localeDB->Clear(); }

    void OnDestroy() override { localeDB->Close(); }

    std::shared_ptr<LocalizationDB> localeDB = std::make_shared<LocalizationDB>();

private:
    core::ErrorInfo writeTexts(const LocalizationReleases& releases);
    core::ErrorInfo writeChecksums(const LocalizationReleases& releases);
};

}  // namespace kvr::content
