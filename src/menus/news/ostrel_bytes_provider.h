#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "commands/base/command.h"
#include "data/composition/data_composition.h"
#include "data/containers/versioned_list.h"
#include "data/providers/async_data.h"
#include "engine/routines/scheduler.h"
#include "engine/scene/component.h"
#include "menus/news/ostrel_bytes_messages.h"
#include "net/session/session_provider.h"

namespace kvr::menus {

using TileList = std::vector<data::DataCompositionPtr>;

/// The tiles of one answer, as a provider keeps them.
struct OstrelBytesLists {
    /// The first alert, then every tile that is no alert, in the service's order.
    TileList tiles;
    /// Copies of the first three news tiles, shaped for a prompt: all vertical, or with three the first vertical
    /// and the others rectangles.
    TileList prompt;
    bool haveUnseenAlert = false;
};

OstrelBytesLists BuildOstrelBytesLists(const OstrelBytesFound& found);

/// The news tiles of a scene: fetched once as it starts, or taken from the game server's messages, each tile a
/// composition, and their pictures checked and cached on the device.
class OstrelBytesProvider final : public engine::Component, public virtual data::IAsyncData {
public:
    static constexpr int promptDataMinTileCount = 2;
    static constexpr int promptDataMaxTileCount = 3;
    /// How often the tiles dialog looks again, in seconds.
    static constexpr float OstrelBytesDialogUpdateTime = 5.0F;

    static void Describe(engine::Type<OstrelBytesProvider>& type);

    /// Once the pictures of a set-up have been checked and fetched. It stays so for later set-ups.
    bool Initialized() const override { return initialized; }
    void SetInitialized(bool value) { initialized = value; }
    /// Fetches the tile list over HTTP; any answer builds the lists anew.
    void Request() override;

    /// The first alert, then every tile that is no alert, in the service's order.
    const TileList& OstrelBytesData() const { return ostrelBytesData; }
    void SetOstrelBytesData(TileList tiles) { ostrelBytesData = std::move(tiles); }
    /// Copies of the first news tiles, shaped for a prompt.
    const std::shared_ptr<data::VersionedList<data::DataCompositionPtr>>& OstrelBytesPromptData() const {
        return ostrelBytesPromptData;
    }
    void SetOstrelBytesPromptData(std::shared_ptr<data::VersionedList<data::DataCompositionPtr>> tiles) {
        ostrelBytesPromptData = std::move(tiles);
    }
    bool HasValidPromptData() const;
    /// Empty until a set-up has checked the pictures.
    const std::string& ImageDirectoryPath() const { return imageDirectoryPath; }
    bool HaveUnseenAlert() const { return haveUnseenAlert; }
    void SetHaveUnseenAlert(bool value) { haveUnseenAlert = value; }
    bool ProductExistsInData(const core::ArchetypeID& /*product*/) const { return false; }
    /// Adds clones of the tiles whose alert is unseen to the prompt list, until it holds the most.
    void AddUnseenTilesToPrompt(const TileList& tiles);
    /// "Images", or "Images_" and the setting namespace.
    const std::string& CachedImageFolderName() const { return cachedImageFolderName; }

    void OnStart() override;
    void OnDestroy() override;

    /// The client code sent with the request and put into picture addresses.
    std::string client;
    /// Otherwise the lists come from `OstrelBytesFound` on the session.
    bool requestOnStart = true;

private:
    void onOstrelBytesFound(OstrelBytesFound& message);
    void startSetUp(std::shared_ptr<const OstrelBytesFound> found);
    /// `stoppedOwn`: the set-up stopped an older pass or download of this provider, whose end it then owes.
    engine::Routine setUp(std::shared_ptr<const OstrelBytesFound> found, bool stoppedOwn);
    engine::Routine setImageDataOnDisk(bool stoppedOwn);
    /// Makes the cache folder, deletes the files no tile uses, records the rest and starts their download.
    void cacheAndFetch(const std::filesystem::path& folder, const std::vector<std::string>& recorded,
                       const std::vector<std::string>& inUse, std::vector<std::string> toDownload);

    bool initialized = false;
    TileList ostrelBytesData;
    std::shared_ptr<data::VersionedList<data::DataCompositionPtr>> ostrelBytesPromptData;
    engine::Ref<net::SessionProvider> session;
    std::string cachedImageFolderName = "Images";
    std::string imageDirectoryPath;
    bool haveUnseenAlert = false;
};

/// Fetches pictures from the image host, one at a time, and keeps each in the cache folder as PNG. A picture that
/// does not come, stands still for `StillSeconds`, does not decode (the engine's largest side included) or cannot be
/// written is logged, and the next one is fetched. One that keeps arriving is waited for, however slow the link.
class DownloadTextBundleImages final : public commands::Command {
public:
    static constexpr float StillSeconds = 30;

    DownloadTextBundleImages(std::string client, std::vector<std::string> imageNames, std::string imageFolderName);

private:
    engine::Routine execute() override;

    std::string client;
    std::vector<std::string> imageNames;
    std::string imageFolderName;
};

/// The news tiles' names for pictures and files.
namespace OstrelByteImages {

/// The text with every "/" replaced by "-"; none for a name that cannot be a file of the cache, a name longer than
/// 255 bytes among them.
std::optional<std::string> CacheFileName(std::string_view localizedText);
/// The image host's address, its "{0}" replaced by the client code, "/" and the text.
std::string DownloadAddress(const std::string& client, std::string_view localizedText);
/// The persistent data folder and the cached image folder name.
std::filesystem::path CacheFolder(const std::string& folderName);
/// The names that `CurrentDownloadedOstrelByteImages` lists.
std::vector<std::string> RecordedFileNames();

}  // namespace OstrelByteImages

}  // namespace kvr::menus
