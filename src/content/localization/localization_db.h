#pragma once

#include <optional>
#include <string>
#include <unordered_map>

#include "content/database/core_db.h"
#include "core/localization/localizer.h"

namespace kvr::content {

class ILocalizationErrorHandler : public virtual IErrorHandler {
public:
    /// For a text that could not be read; it says in `value` what to show instead.
    virtual bool HandleLocalizationError(const std::string& key, std::string& value, SQLite3::Result result) = 0;
    virtual core::ErrorInfo GetErrorInfo(SQLite3::Result result) const = 0;
};

/// Shows the key in place of a text that cannot be read.
class DefaultLocalizationErrorHandler : public DefaultErrorHandler, public ILocalizationErrorHandler {
public:
    using DefaultErrorHandler::DefaultErrorHandler;

    bool HandleLocalizationError(const std::string& key, std::string& value, SQLite3::Result result) override;
    core::ErrorInfo GetErrorInfo(SQLite3::Result result) const override { return ErrorInfoOf(result); }
};

/// A database without tables of its own, whose error handler is one for localization.
class LocalizationReleaseDB : public CoreDB {
public:
    std::shared_ptr<IErrorHandler> ErrorHandler() final { return localizationErrorHandler(); }
    /// Throws for an absent handler, and for one that is no `ILocalizationErrorHandler`.
    void SetErrorHandler(std::shared_ptr<IErrorHandler> handler) final;

protected:
    void initialize() override {}
    std::shared_ptr<ILocalizationErrorHandler> localizationErrorHandler();

private:
    std::shared_ptr<ILocalizationErrorHandler> errorHandler;
};

/// The app's localizer: the texts of the current locale, and the checksums of the releases that they came from.
/// A look-up is one probe of a map in memory, and a query by row id the first time that a text is asked for; both are
/// read anew after any change, so write in batches. While the database is closed, every key is missing.
class LocalizationDB : public LocalizationReleaseDB, public core::ILocalizer {
public:
    std::string Localize(const std::string& key, std::span<const core::FormatArg> args) override;
    bool TryLocalize(const std::string& key, std::string& value, std::span<const core::FormatArg> args) override;
    bool Has(const std::string& key) override { return rowOf(key).has_value(); }
    /// The prefix is a LIKE pattern, in which "_" and "%" are wildcards.
    bool GetKeysWithPrefix(const std::string& prefix, std::vector<std::string>& list) override;

    /// A write stops at its first failure, and what came before that stays.
    void SetPairs(const Pairs& pairs) override;
    void SetPairs(const Pairs& pairs, core::ErrorInfo& error);
    void RemoveKeys(const std::vector<std::string>& keys) override;
    void RemoveKeys(const std::vector<std::string>& keys, core::ErrorInfo& error);
    Checksums GetChecksums() override;
    Checksums GetChecksums(Result& result);
    void SetChecksums(const Pairs& pairs) override;
    void SetChecksums(const Pairs& pairs, Result& result);
    /// Forgets the checksums; the texts stay.
    void Clear() override;
    void ClearAndDeleteKeys();
    /// Every key is missing from then on, until `Init` opens a new file.
    void CloseAndDelete() override;

    bool BeginTransaction() override { return CoreDB::BeginTransaction(); }
    void EndTransaction() override { CoreDB::EndTransaction(); }
    bool Disabled() const override { return disabled; }
    void SetDisabled(bool value) override;
    bool Initialized() const override { return CoreDB::Initialized(); }
    std::uint64_t Version() override { return version; }

protected:
    std::vector<const Table*> InitialTables() const override { return {&checksumTable, &lookupTable}; }
    void initialize() override;
    void dispose() override;

private:
    std::optional<int> rowOf(const std::string& key);

    StringPairTable checksumTable{"Checksums"};
    StringPairTable lookupTable{"Lookup"};
    std::optional<SimpleSQLiteCommand> setUpRowID;
    std::optional<SimpleSQLiteCommand> queryByRowID;
    engine::OrderedMap<std::string, int> keyToRowID;
    /// The row of each key as it was asked for, absent for a missing key: labels ask by the same spelling again and
    /// again, and the lower case of a key is costly to work out.
    std::unordered_map<std::string, std::optional<int>> rowOfSpelling;
    /// The texts read since the last change, by row id: a screen that shows a label many times asks once.
    std::unordered_map<int, std::string> textOfRow;
    std::uint64_t version = 1;
    std::uint64_t cachedVersion = 0;
    bool disabled = false;
    /// Disabled by `CloseAndDelete` only, until the next `Init` opens a new file.
    bool disabledUntilOpened = false;
};

}  // namespace kvr::content
