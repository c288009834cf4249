/*
 * Finds texts by key in SQLite, with three caches in front: lower-case key to row id, spelling as
 * asked to row id, and row id to text. `TryLocalize` gets the row from `rowOf`, then reads the
 * text by row id unless it is cached. Writes leave the caches alone and raise `version`; the next
 * look-up sees the difference and starts them afresh. A text that cannot be read goes to the error
 * handler, which by default shows the key.
 */
#include "content/localization/localization_db.h"

#include "core/text/format.h"
#include "core/text/strings.h"
#include "engine/base/log.h"

namespace kvr::content {

using namespace engine;
using core::ErrorInfo;
using SQLite3::Result;

namespace {

std::string formatted(const std::string& text, std::span<const core::FormatArg> args) {
    // Without arguments the text is not parsed, so braces in it show as they are. A text that does
    // not fit its arguments is logged and shown unformatted, so the exception does not reach the
    // caller.
    try {
        return args.empty() ? text : core::FormatList(text, args);
    } catch (const FormatException&) {
        std::vector<std::string> texts;
        for (const core::FormatArg& arg : args) texts.push_back(arg.ToString());
        Log::Warning(core::Format("Unable to format {0} with args {1}", text, core::Strings::Join(texts, ", ")));
        return text;
    }
}

}  // namespace

bool DefaultLocalizationErrorHandler::HandleLocalizationError(const std::string& key, std::string& value,
                                                              Result result) {
    // A row whose text is NULL arrives here with a successful result: nothing is logged, and the
    // key is shown.
    if (!IsSuccess(result)) {
        Log::Error(core::Format("Error localizing {0}, error {1} ({2})", key, static_cast<int>(result),
                                db->GetLastErrorMessage()));
    }
    if (result == Result::Corrupt) HandleCorrupt();
    value = key;
    return true;
}

void LocalizationReleaseDB::SetErrorHandler(std::shared_ptr<IErrorHandler> handler) {
    // The cast below gives null for a null handler too, so testing first keeps the two errors
    // apart. The member is assigned after both tests, and a throw leaves the former handler in
    // place.
    if (!handler) throw InvalidOperationException("Cannot set ErrorHandler to null");
    auto suitable = std::dynamic_pointer_cast<ILocalizationErrorHandler>(handler);
    if (!suitable) throw InvalidCastException("The error handler is no ILocalizationErrorHandler.");
    errorHandler = std::move(suitable);
}

std::shared_ptr<ILocalizationErrorHandler> LocalizationReleaseDB::localizationErrorHandler() {
    if (!errorHandler) errorHandler = std::make_shared<DefaultLocalizationErrorHandler>(this);
    return errorHandler;
}

void LocalizationDB::initialize() {
    setUpRowID = GetCommand("SELECT key, rowid from Lookup");
    queryByRowID = GetCommand("SELECT value from Lookup WHERE rowid=?");
    // `version` starts at 1 and only grows, so 0 forces the next look-up to read the rows of the
    // newly opened file.
    cachedVersion = 0;
    // The file that `CloseAndDelete` put out of service is gone, and this new one serves.
    if (disabledUntilOpened) SetDisabled(false);
}

void LocalizationDB::dispose() {
    // Without these commands `rowOf` finds nothing, even for spellings that are still cached.
    setUpRowID.reset();
    queryByRowID.reset();
}

std::optional<int> LocalizationDB::rowOf(const std::string& key) {
    // After a write raises `version` from 1 to 2, `cachedVersion` is still 1, so the first look-up
    // reloads and later ones skip this. While the database is closed the exchange is not reached,
    // and the reload stays due.
    if (setUpRowID && std::exchange(cachedVersion, version) != version) {
        keyToRowID.clear();
        textOfRow.clear();
        rowOfSpelling.clear();
        report(setUpRowID->ExecuteQuery(keyToRowID), "LocalizationDB.SetupRowIDMap");
    }
    if (!queryByRowID) return std::nullopt;
    const auto known = rowOfSpelling.find(key);
    if (known != rowOfSpelling.end()) return known->second;
    // Keys from elsewhere than the app's own screens could be many.
    constexpr std::size_t mostSpellings = 4096;
    if (rowOfSpelling.size() >= mostSpellings) rowOfSpelling.clear();
    // The map is searched in lower case, so "Play" and "PLAY" take two entries in `rowOfSpelling`
    // but share one row. A missing key is remembered as well, as an empty optional.
    const int* row = keyToRowID.TryGet(core::Strings::ToLower(key));
    return rowOfSpelling.emplace(key, row ? std::optional(*row) : std::nullopt).first->second;
}

std::string LocalizationDB::Localize(const std::string& key, std::span<const core::FormatArg> args) {
    std::string value;
    return TryLocalize(key, value, args) ? value : key;
}

bool LocalizationDB::TryLocalize(const std::string& key, std::string& value, std::span<const core::FormatArg> args) {
    value.clear();
    // On a false return `value` is empty if the localizer is disabled or the key is empty, the key
    // itself if it has no row, and the error handler's choice if reading failed.
    if (disabled || key.empty()) return false;
    const std::optional<int> row = rowOf(key);
    if (!row) {
        value = key;
        return false;
    }
    auto cached = textOfRow.find(*row);
    if (cached == textOfRow.end()) {
        std::optional<std::string> text;
        const Result result = queryByRowID->AddArgument(*row).ExecuteQuery(text);
        if (!IsSuccess(result) || !text) {
            localizationErrorHandler()->HandleLocalizationError(key, value, result);
            return false;
        }
        cached = textOfRow.emplace(*row, std::move(*text)).first;
    }
    value = formatted(cached->second, args);
    return true;
}

bool LocalizationDB::GetKeysWithPrefix(const std::string& prefix, std::vector<std::string>& list) {
    // "menu" becomes "menu%", and "menu%" stays as it is. Matches are added to what `list` already
    // holds.
    const std::string pattern = prefix.ends_with('%') ? prefix : prefix + "%";
    std::vector<std::optional<std::string>> keys;
    const Result result = lookupTable.GetKeysMatchingKeyCommand(conn.get()).AddArgument(pattern).ExecuteQuery(keys);
    // LIKE matches no NULL key.
    for (std::optional<std::string>& key : keys) {
        if (key) list.push_back(std::move(*key));
    }
    return report(result, "LocalizationDB.GetKeysWithPrefix");
}

void LocalizationDB::SetPairs(const Pairs& pairs) {
    ErrorInfo dropped;
    SetPairs(pairs, dropped);
}

void LocalizationDB::SetPairs(const Pairs& pairs, ErrorInfo& error) {
    error = localizationErrorHandler()->GetErrorInfo(writePairs(lookupTable, pairs, "LocalizationDB.SetPairs"));
    // Raised after a failure too, because the pairs written before it stay and the caches no
    // longer match the table.
    ++version;
}

void LocalizationDB::RemoveKeys(const std::vector<std::string>& keys) {
    ErrorInfo dropped;
    RemoveKeys(keys, dropped);
}

void LocalizationDB::RemoveKeys(const std::vector<std::string>& keys, ErrorInfo& error) {
    const Result result =
        writeRows(lookupTable.GetDeleteCommand(conn.get()), keys.size(), "LocalizationDB.RemoveKeys",
                  [&](SimpleSQLiteCommand& remove, std::size_t row) { remove.AddArgument(keys[row]); });
    error = localizationErrorHandler()->GetErrorInfo(result);
    ++version;
}

LocalizationDB::Checksums LocalizationDB::GetChecksums() {
    Result dropped = Result::OK;
    return GetChecksums(dropped);
}

LocalizationDB::Checksums LocalizationDB::GetChecksums(Result& result) {
    return readPairs(checksumTable, "CoreDB.GetChecksums", result);
}

void LocalizationDB::SetChecksums(const Pairs& pairs) {
    Result dropped = Result::OK;
    SetChecksums(pairs, dropped);
}

void LocalizationDB::SetChecksums(const Pairs& pairs, Result& result) {
    result = writePairs(checksumTable, pairs, "CoreDB.SetChecksums");
    ++version;
}

void LocalizationDB::Clear() {
    if (!conn) return;
    report(checksumTable.GetClearCommand(conn.get()).ExecuteNonQuery(), "LocalizationDB.Clear, checksums");
    ++version;
}

void LocalizationDB::ClearAndDeleteKeys() {
    Clear();
    report(lookupTable.GetClearCommand(conn.get()).ExecuteNonQuery(), "LocalizationDB.ClearAndDeleteKeys, lookup");
    ++version;
}

void LocalizationDB::CloseAndDelete() {
    // A localizer that its user disabled stays disabled when it is opened again.
    if (!std::exchange(disabled, true)) disabledUntilOpened = true;
    CoreDB::CloseAndDelete();
}

void LocalizationDB::SetDisabled(bool value) {
    // An explicit call overrules `CloseAndDelete`: if `SetDisabled(true)` follows it, opening a
    // new file no longer enables the localizer.
    disabledUntilOpened = false;
    if (std::exchange(disabled, value) != value) ++version;
}

}  // namespace kvr::content
