/*
 * Holds the index of saved matches in memory and keeps the match files and the index file in step
 * with it. A save passes from `SaveGame` to `saveNewest`, which writes the match on a worker, then
 * updates the entry, then writes the index. Loading tries the current place first and the legacy
 * ones after it, and drops the entry when none gives a match. Index texts are numbered as they are
 * made, so that an older one cannot replace a newer one on disk.
 */
#include "app/saves/save_meta_data_provider.h"

#include <fmt/core.h>

#include <boost/describe/enum_to_string.hpp>
#include <mutex>

#include "app/preferences/prefs.h"
#include "app/saves/save_files.h"
#include "content/files/file_io.h"
#include "core/platform/paths.h"
#include "core/routines/command_util.h"
#include "engine/base/log.h"
#include "engine/base/scope_guard.h"
#include "engine/routines/worker.h"
#include "net/json/json.h"

namespace kvr::app {

using namespace engine;
using namespace content::KVRFileIO;
using core::Paths::AppDataPath;
using core::Paths::LegacyAppDataPath;

/// Orders the index writes of the main thread and of the worker.
struct SaveMetaDataProvider::IndexWrites {
    // Raised outside the lock, so writes have to be prepared on one thread; only the finished
    // closures may run on others.
    std::uint64_t prepared = 0;
    std::mutex mutex;
    // The number of the newest text that reached the disk, touched only while the mutex is held.
    std::uint64_t written = 0;
};

namespace {

constexpr int offlineSeats = 4;

// The ids are made anew on each call, so local players keep theirs only if this index is stored.
GameMetaData newIndex() {
    GameMetaData index;
    for (int seat = 0; seat < offlineSeats; ++seat) index.OfflineAccounts.push_back(core::Guid::NewGuid());
    return index;
}

// The file goes even when nothing could be read from it, so a damaged one is not tried again.
// Afterwards the record exists only in memory, until someone writes it.
template <class Record>
std::optional<Record> readAndDelete(const std::filesystem::path& file) {
    auto record = SaveFiles::ReadOrDiscard<Record>(file);
    SaveFiles::Delete(file);
    return record;
}

// Fields not set here, such as `activePlayer` and `turnNumber`, keep their defaults, so `myTurn`
// is false for every account in such an entry.
SaveMetaData entryFor(const SaveData& match, const net::TextMap& options) {
    SaveMetaData entry{.gameID = match.gameID,
                       .options = options,
                       .lastPlayed = match.lastPlayed,
                       .scenarioKey = match.scenarioKey,
                       .gameName = match.orderedPlayers.size() == 1 ? "OfflineSaveGameSoloMode" : "OfflineSaveGame",
                       .matchType = match.matchType};
    for (const auto& player : match.orderedPlayers) entry.names.push_back({player.AccountID, player.ScreenName});
    return entry;
}

bool supportsLegacyNames() {
    return Prefs::Get().SupportLegacySaveFiles.Get();
}

// Stops at the first file it deletes. With `legacy` false and older names supported, up to four
// places are tried: the current name in the legacy folder and the app folder, then the older name
// in both. The inner call passes true, so it cannot recurse again.
bool deleteMatch(const SaveData& saveData, bool legacy) {
    const auto file = legacy ? SaveFiles::LegacyMatchPath(saveData.GetLegacyFilename())
                             : SaveFiles::MatchPath(saveData.GetSaveFileName());
    if (SaveFiles::DeleteOrThrow(LegacyAppDataPath(file)) || SaveFiles::DeleteOrThrow(AppDataPath(file))) return true;
    return !legacy && supportsLegacyNames() && deleteMatch(saveData, true);
}

/// A routine that is dropped waits for its write, so that no later write can overtake it.
Routine inBackground(std::function<void()> write) {
    const auto writer = Worker::Start([write](std::stop_token) { write(); });
    core::CommandUtil::SetPaused(true);
    // Runs at the normal end as well as when the routine is dropped, so the pause is lifted on
    // both paths, and only after the write has ended.
    const ScopeGuard finish([&writer] {
        writer->Join();
        core::CommandUtil::SetPaused(false);
    });
    while (!writer->IsDone()) co_yield NextFrame;
}

}  // namespace

void SaveMetaDataProvider::Describe(Type<SaveMetaDataProvider>& type) {
    type.Base<Component>().Field("saveLocalFile", &SaveMetaDataProvider::saveLocalFile);
}

void SaveMetaDataProvider::Init() {
    if (auto index = SaveFiles::ReadOrDiscard<GameMetaData>(AppDataPath(SaveFiles::metaDataFilePath))) {
        gameData = *std::move(index);
        return;
    }
    // Reading the legacy index deletes its file, which is why the index is written again right
    // below. `newIndex` runs even when a legacy index is found; its ids are then thrown away.
    gameData = readAndDelete<GameMetaData>(LegacyAppDataPath(SaveFiles::metaDataFilePath)).value_or(newIndex());
    // A start-up that cannot write the index goes on with it in memory; the next save writes it again.
    Log::Guard(prepareIndexWrite(), this);
}

std::vector<SaveMetaData> SaveMetaDataProvider::GetGames() const {
    std::vector<SaveMetaData> games;
    for (const auto& [id, entry] : gameData.MatchData) games.push_back(entry);
    return games;
}

std::optional<SaveMetaData> SaveMetaDataProvider::GetSaveForGame(const core::GameID& id) const {
    const SaveMetaData* entry = gameData.MatchData.TryGet(id);
    return entry ? std::optional(*entry) : std::nullopt;
}

core::Guid SaveMetaDataProvider::GetOfflineGuid(int seat) const {
    const auto& accounts = gameData.OfflineAccounts;
    // An index read from disk may hold fewer ids than there are seats: with two ids, seat 1 has
    // one and seat 2 gets the empty GUID.
    return seat >= 0 && seat < offlineSeats && seat < std::ssize(accounts) ? accounts[seat] : core::Guid();
}

std::optional<SaveMetaData> SaveMetaDataProvider::GetMetaDataForScenarioKey(const std::string& key) const {
    // An entry without a scenario key equals no key at all.
    return firstEntry([&](const SaveMetaData& entry) { return entry.scenarioKey == key; });
}

std::optional<SaveMetaData> SaveMetaDataProvider::GetMetaDataForScenarioKeyAndMatchType(const std::string& key,
                                                                                        const std::string& type) const {
    return firstEntry([&](const SaveMetaData& entry) { return entry.scenarioKey == key && entry.matchType == type; });
}

std::optional<SaveMetaData> SaveMetaDataProvider::GetFirstMatchOfType(net::MatchType type) const {
    // Entries keep the match type as text, so the enumerator's name is compared. Renaming an
    // enumerator would cut it off from the entries already saved.
    const std::string name = boost::describe::enum_to_string(type, "");
    return firstEntry([&](const SaveMetaData& entry) { return entry.matchType == name; });
}

bool SaveMetaDataProvider::HasGameContainingScenarioKey(const std::string& key) const {
    return GetMetaDataForScenarioKey(key).has_value();
}

bool SaveMetaDataProvider::HasGameContainingScenarioKey(const std::string& key, std::string& saveFileName) const {
    const auto entry = GetMetaDataForScenarioKey(key);
    // Without a fitting entry the caller's string stays as it was.
    if (entry) saveFileName = entry->GetSaveFileName();
    return entry.has_value();
}

// Only a file under the current name in the app folder is left in place when read. The three other
// sources go through `readAndDelete`, so the returned match is then the sole copy.
std::optional<SaveData> SaveMetaDataProvider::LoadDataFromMeta(const SaveMetaData& entry, bool legacyFileName) {
    const auto file = legacyFileName ? SaveFiles::LegacyMatchPath(entry.GetLegacySaveFileName())
                                     : SaveFiles::MatchPath(entry.GetSaveFileName());
    auto match = legacyFileName ? readAndDelete<SaveData>(AppDataPath(file))
                                : SaveFiles::ReadOrDiscard<SaveData>(AppDataPath(file));
    if (!match) match = readAndDelete<SaveData>(LegacyAppDataPath(file));
    if (match) return match;
    // Whenever the current name gives nothing, not only when its file went while it was read: a match still kept under
    // the older name would otherwise be dropped from the list unread, and the player could never take it up again.
    if (!legacyFileName && supportsLegacyNames()) return LoadDataFromMeta(entry, true);
    // With older names supported, only the inner call gets here, so the entry is removed once,
    // after all four places have failed.
    RemoveMetaData(entry.gameID);
    return std::nullopt;
}

std::optional<SaveData> SaveMetaDataProvider::GetFirstGame() {
    const auto entry = firstEntry([](const SaveMetaData&) { return true; });
    return entry ? LoadDataFromMeta(*entry) : std::nullopt;
}

std::optional<SaveData> SaveMetaDataProvider::GetGameContainingScenarioKey(const std::string& key) {
    const auto entry = GetMetaDataForScenarioKey(key);
    return entry ? LoadDataFromMeta(*entry) : std::nullopt;
}

Routine SaveMetaDataProvider::SaveGame(std::shared_ptr<const SaveData> saveData, net::TextMap options) {
    if (!saveData) throw ArgumentNullException("saveData");
    // Replaces a request that no pass has taken yet; that older one is never written.
    dataToSave = std::move(saveData);
    optionsToSave = std::move(options);
    // The count is raised inside this log call. Without the line `writtenVersion` would never fall
    // behind, and nothing would be saved.
    Log::Info(fmt::format("SaveMetaDataProvider.SaveGame version: {}", ++version));
    // Requests made in the same frame gather here: after three of them `version` has risen by
    // three, and a single pass covers them all.
    co_yield NextFrame;
    // A routine that finds another at work may leave, because the loop below sees the raised
    // `version` and takes the new data.
    if (std::exchange(saving, true)) co_return;

    // The passes are stepped here, so that dropping this routine ends them before another save may begin.
    const ScopeGuard finish([this] { saving = false; });
    // If version 4 is being written while 5 and 6 arrive, the next pass takes 6 and sets
    // `writtenVersion` to 6. Version 5 is skipped.
    while (writtenVersion < version) {
        for (Routine pass = saveNewest(); pass.MoveNext();) co_yield NextFrame;
    }
    Log::Info(fmt::format("Save complete version: {} {}", version, writtenVersion));
}

Routine SaveMetaDataProvider::saveNewest() {
    // Has to be noted before the first yield. Set after the write, it would also mark a request
    // that arrived meanwhile as written, and that one would be lost.
    writtenVersion = version;
    SaveData match = dataToSave->DeepCopy();
    if (!saveLocalFile) {
        // Clears the pointer in the copy only; the running match keeps its state.
        for (auto& [account, state] : match.playerStates) state.lastState = nullptr;
    }
    // Built before the first yield too, since a new request may replace `optionsToSave` during the
    // write and the entry would then mix two saves.
    const SaveMetaData entry = entryFor(match, optionsToSave);

    // The copy shares its states and messages with the running match, and the frame loop still writes into some of
    // them (the client fills in a played effect's game id when it turns the effect into a command), so the text is
    // encoded here and the worker only writes it.
    const auto writeMatch = std::bind_front(
        SaveFiles::Write, AppDataPath(SaveFiles::MatchPath(match.GetSaveFileName())), net::JSON::ToJSON(match));
    for (Routine write = inBackground(writeMatch); write.MoveNext();) co_yield NextFrame;
    // The entry follows the match file, so a save dropped during that write adds no entry. It must
    // precede `prepareIndexWrite`, which takes the index as it stands at the call.
    UpdateData(entry);
    for (Routine write = inBackground(prepareIndexWrite()); write.MoveNext();) co_yield NextFrame;
}

Routine SaveMetaDataProvider::DeleteSaveGame(std::shared_ptr<const SaveData> saveData, bool legacy,
                                             std::shared_ptr<DeleteStatus> status) {
    // When no file was deleted, the entry stays and `status` is left untouched.
    if (!saveData || !deleteMatch(*saveData, legacy)) co_return;
    RemoveMetaData(saveData->gameID);
    writeIndexNow();
    // Set last, so an index write that throws does not report success.
    if (status) status->deleted = true;
}

void SaveMetaDataProvider::DeleteSave(const SaveMetaData& entry) {
    // The result is not looked at: the entry goes also when there was no file to delete.
    SaveFiles::DeleteOrThrow(AppDataPath(SaveFiles::MatchPath(entry.GetSaveFileName())));
    RemoveMetaData(entry.gameID);
}

void SaveMetaDataProvider::ClearSaves() {
    if (const std::string folder = AppDataPath(SaveFiles::saveFolder); Directory::Exists(folder)) {
        for (const std::string& file : Directory::EnumerateFiles(folder)) SaveFiles::DeleteOrThrow(file);
    }
    // Only the matches are cleared. The offline ids stay and are written back, so the local
    // players remain the same accounts.
    Clear();
    writeIndexNow();
}

// Goes through the index in its own order and returns a copy, which stays valid when the caller
// then changes the index.
std::optional<SaveMetaData> SaveMetaDataProvider::firstEntry(FunctionRef<bool(const SaveMetaData&)> fits) const {
    for (const auto& [id, entry] : gameData.MatchData) {
        if (fits(entry)) return entry;
    }
    return std::nullopt;
}

// The closure owns its text, path and shared counters and refers to nothing in the provider, so
// later changes to the index do not reach it.
std::function<void()> SaveMetaDataProvider::prepareIndexWrite() {
    if (!indexWrites) indexWrites = std::make_shared<IndexWrites>();
    return [writes = indexWrites, number = ++indexWrites->prepared, file = AppDataPath(SaveFiles::metaDataFilePath),
            text = net::JSON::ToJSON(gameData)] {
        const std::scoped_lock lock(writes->mutex);
        // Suppose the worker holds number 7 while a deletion prepares 8 and writes it at once.
        // When 7 gets the lock, 7 < 8 holds and the stale text is dropped, so the deleted match
        // does not return to the file.
        if (number < writes->written) return;
        SaveFiles::Write(file, text);
        // Noted only after the write, so one that throws does not block an older text still
        // waiting.
        writes->written = number;
    };
}

void SaveMetaDataProvider::writeIndexNow() {
    // Runs on the calling thread, which waits if the worker is just writing the index, and a
    // failure reaches the caller.
    prepareIndexWrite()();
}

}  // namespace kvr::app
