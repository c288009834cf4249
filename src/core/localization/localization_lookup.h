#pragma once

#include "core/localization/localizer.h"

namespace kvr::core {

/// The localizer in memory, which serves until the database is open.
class LocalizationLookup : public VersionedModel, public ILocalizer {
public:
    Checksums GetChecksums() override { return checksums; }
    void SetChecksums(const Pairs& pairs) override;

    bool BeginTransaction() override { return true; }
    void EndTransaction() override {}
    void SetPairs(const Pairs& pairs) override;
    void RemoveKeys(const std::vector<std::string>& keys) override;
    /// The checksums stay.
    void Clear() override;

    /// A missing key is formatted too. A text that cannot be formatted is logged and returned as it is.
    std::string Localize(const std::string& key, std::span<const FormatArg> args) override;
    /// True when the text differs from the key.
    bool TryLocalize(const std::string& key, std::string& value, std::span<const FormatArg> args) override;
    bool Has(const std::string& key) override;
    /// The prefix matches in any case.
    bool GetKeysWithPrefix(const std::string& prefix, std::vector<std::string>& list) override;

    bool Disabled() const override { return disabled; }
    void SetDisabled(bool value) override;
    bool Initialized() const override { return true; }

private:
    Checksums checksums;
    engine::OrderedMap<std::string, std::string> lookup;
    bool disabled = false;
};

}  // namespace kvr::core
