/*
 * Fetches or receives the news tile list, turns it into tiles for the menu and the prompt, and
 * keeps a folder of downloaded pictures in step with it. An answer, from the HTTP request or the
 * session, starts a set-up pass that builds the lists, sorts pictures into packaged, cached and
 * missing, prunes old files, records the names in use and starts a download. The record in the
 * preferences and the one global holder of the running pass and download are shared by all
 * providers, so a newer set-up must stop the older one before it touches the cache. The provider
 * counts as initialized once its download has ended.
 */
#include "menus/news/ostrel_bytes_provider.h"

#include <algorithm>
#include <limits>

#include "app/preferences/prefs.h"
#include "commands/chains/then.h"
#include "commands/runners/command_util.h"
#include "content/files/file_io.h"
#include "content/loading/loader.h"
#include "core/platform/kvr_application.h"
#include "core/services/finder.h"
#include "core/text/format.h"
#include "core/text/strings.h"
#include "engine/base/global.h"
#include "engine/base/log.h"
#include "engine/files/files.h"
#include "engine/time/time.h"
#include "menus/news/news_pictures.h"
#include "menus/news/tile_data.h"
#include "net/http/web_request_command.h"
#include "online/platform/online_tls.h"

namespace kvr::menus {

using namespace engine;
using data::DataComposition;
using data::DataCompositionPtr;
namespace fs = std::filesystem;

namespace {

/// The pass and the picture download of the newest set-up, whichever provider made them. The download outlives its
/// provider, whose record already lists its files. A newer set-up stops both, so that no older pass writes over the
/// newer record and no file comes in that the newer record does not list. Stopped by another provider's set-up, they
/// have ended, and their provider, if still there, is initialized as at any end of its download. Stopped by their own
/// provider's newer set-up, they leave that end to it: the provider is initialized when the newer download ends, or
/// when the newer pass fails before starting one.
struct RunningPictureDownload {
    RoutineHandle pass;
    RoutineHandle routine;
    // May refer to a provider that went with its scene, so it is tested before use.
    Ref<OstrelBytesProvider> provider;

    /// Whether it stopped a pass or download of `newer` itself.
    bool StopFor(const OstrelBytesProvider& newer) {
        // Reports true just for a routine that was still running; an empty or finished handle owes
        // nobody an end.
        const auto stop = [](const RoutineHandle& handle) {
            if (!handle || handle->IsDone()) return false;
            handle->Stop();
            return true;
        };
        // Both results are taken before they are combined: a short-circuiting test would leave the
        // download running whenever the pass was stopped.
        const bool passStopped = stop(pass);
        const bool downloadStopped = stop(routine);
        if (!(passStopped || downloadStopped) || !provider) return false;
        if (provider.Get() == &newer) return true;
        // The stopped download can no longer run the step that sets this, so it is set here.
        provider->SetInitialized(true);
        return false;
    }
};

/// The tile list of 10,000 tiles fits many times over.
constexpr std::int64_t largestAnswer = std::int64_t{32} << 20;

/// Keeps the body in memory, and ends the request once it passes `largestAnswer`.
class CappedDownloadHandler final : public net::KvrDownloadHandler {
public:
    bool HasData() const override { return true; }

private:
    void receiveData(std::string_view bytes) override {
        // Tested before the bytes are added, so the body held in memory stays within the limit.
        // Exactly 33,554,432 bytes still pass; one more ends the request.
        if (static_cast<std::int64_t>(data.size() + bytes.size()) > largestAnswer) {
            throw FormatException("The OstrelBytes answer is larger than " + std::to_string(largestAnswer) + " bytes.");
        }
        data += bytes;
    }
    std::string getData() const override { return data; }

    std::string data;
};

// The tile must have Properties. Lower case makes "News" and "news" one kind, and a tile without a
// type gives an empty kind, which matches none of the known ones.
std::string kindOf(const OstrelByteTile& tile) {
    const auto& type = tile.Properties->TileType;
    return type ? core::Strings::ToLower(type->typeName) : "";
}

std::shared_ptr<OstrelByteTileBaseData> baseOf(const OstrelByteTile& tile) {
    const OstrelByteTileProperties& properties = *tile.Properties;
    return std::make_shared<OstrelByteTileBaseData>(tile.TileID, properties.InternalName,
                                                    properties.Layout == "large" ? "Rectangle" : "Horizontal",
                                                    properties.Priority);
}

// The texts are localization keys, not wording: stem "storm" gives
// "ostrelbytes.storm.alert.tile.header" and picture "storm.png". The hash data is what later tells
// whether the player has seen this alert.
DataCompositionPtr alertOf(const OstrelByteTile& tile, const std::shared_ptr<OstrelByteTileBaseData>& base) {
    const std::string& stem = tile.Properties->TileType->TemplateName;
    return DataComposition::Create({
        base,
        std::make_shared<OstrelByteTypeData>("Alert"),
        std::make_shared<data::BasicName>("ostrelbytes." + stem + ".alert.tile.header"),
        std::make_shared<data::BasicDescription>("ostrelbytes." + stem + ".alert.tile.body"),
        std::make_shared<OstrelBytesImage>(stem + ".png"),
        std::make_shared<OstrelByteTileHashData>(base->GetTileHash()),
    });
}

void addNewsComponents(DataComposition& tile, const OstrelByteTileType& type, const std::string& layout) {
    auto images = std::make_shared<OstrelByteMultiImageData>(OstrelByteImageSet{
        {"Vertical", TextBundleImageData::From(type.MainImageVertical)},
        {"Horizontal", TextBundleImageData::From(type.MainImageHorizontal)},
        {"Rectangle", TextBundleImageData::From(type.MainImageRectangle)},
    });
    // The layout names which of the three pictures the tile shows at first; the whole set stays on
    // the tile so that the prompt can switch to another shape.
    const OstrelByteImageData* shown = images->Find(layout);
    tile.Add({
        std::make_shared<OstrelByteTypeData>("News"),
        std::make_shared<OstrelByteTileTimeData>(type.EndTime),
        std::make_shared<data::BasicName>(type.MainTitle.Text().DisplayText()),
        std::make_shared<data::BasicDescription>(type.MainDescription ? type.MainDescription->Text().DisplayText()
                                                                      : std::string()),
        images,
    });
    if (shown) tile.Add(shown->ImageData);
    tile.Add(std::make_shared<OstrelByteTileNewsSubpageData>(type));
}

// Needs the finished prompt, since the shape depends on the count. One or two tiles are all
// vertical; of three, the first is vertical and the other two are rectangles.
void shapePromptTiles(const TileList& prompt) {
    const int count = static_cast<int>(prompt.size());
    for (int index = 0; index < count; ++index) {
        const DataCompositionPtr& tile = prompt[index];
        const auto base = tile->GetOne<OstrelByteTileBaseData>();
        base->Layout = count == 3 && index != 0 ? "Rectangle" : "Vertical";
        const auto images = tile->TryGetOne<OstrelByteMultiImageData>();
        const auto shown = tile->TryGetOne<TextBundleImageData>();
        const OstrelByteImageData* pair = images ? images->Find(base->Layout) : nullptr;
        if (!pair || !shown) continue;
        // The layout has just changed, so the shown picture takes over the token and text of the
        // matching shape. Without this a vertical tile would go on showing its horizontal picture.
        shown->SetImageToken(pair->ImageData->ImageToken());
        shown->SetImageLocalizedText(pair->ImageData->ImageLocalizedText());
    }
}

}  // namespace

// Makes two passes over the answer: the first puts at most one unseen alert at the front, the
// second adds the other kinds in the service's order. The prompt takes news tiles alone and is
// shaped last.
OstrelBytesLists BuildOstrelBytesLists(const OstrelBytesFound& found) {
    OstrelBytesLists lists;
    for (const OstrelByteTile& tile : found.tiles) {
        if (kindOf(tile) != "alert") continue;
        const DataCompositionPtr alert = alertOf(tile, baseOf(tile));
        // A seen alert is passed over and the search goes on, so the first unseen one wins.
        if (alert->GetOne<OstrelByteTileHashData>()->Seen()) continue;
        lists.tiles.push_back(alert->Clone());
        lists.haveUnseenAlert = true;
        break;
    }
    for (const OstrelByteTile& tile : found.tiles) {
        const auto base = baseOf(tile);
        const DataCompositionPtr composition = DataComposition::Create({base});
        const std::string kind = kindOf(tile);
        // Leaves out every alert, seen or not, because the first pass has already chosen the one
        // to show.
        if (kind == "alert") continue;
        // There is no early exit here: store, event and unknown tiles still join the list,
        // carrying just their base data.
        if (kind == "store") Log::Warning("OstrelBytes Store Product Tiles currently not supported");
        if (kind == "event") Log::Warning("OstrelBytes Event Tiles currently not supported");
        if (kind == "news") {
            addNewsComponents(*composition, *tile.Properties->TileType, base->Layout);
            // The size is tested before adding, so the prompt holds up to three tiles and a fourth
            // news tile finds 3 and stays out. It gets a clone because shaping rewrites layout and
            // picture, while the menu's tile keeps its own.
            if (lists.prompt.size() <= 2) lists.prompt.push_back(composition->Clone());
        }
        lists.tiles.push_back(composition);
    }
    shapePromptTiles(lists.prompt);
    return lists;
}

void OstrelBytesProvider::Describe(Type<OstrelBytesProvider>& type) {
    type.Base<Component>()
        .Named("kvr.core.ostrelBytes.OstrelBytesProvider")
        .Field("client", &OstrelBytesProvider::client)
        .Field("requestOnStart", &OstrelBytesProvider::requestOnStart);
}

bool OstrelBytesProvider::HasValidPromptData() const {
    // The list does not exist until OnStart, and counts as 0 until then. Both bounds are
    // inclusive.
    const int count = ostrelBytesPromptData ? ostrelBytesPromptData->Count() : 0;
    return count >= promptDataMinTileCount && count <= promptDataMaxTileCount;
}

// Call after OnStart, which makes the prompt list. Tiles without hash data are passed over, and
// adding stops once the prompt is full.
void OstrelBytesProvider::AddUnseenTilesToPrompt(const TileList& tiles) {
    for (const DataCompositionPtr& tile : tiles) {
        if (ostrelBytesPromptData->Count() >= promptDataMaxTileCount) return;
        const auto hash = tile ? tile->TryGetOne<OstrelByteTileHashData>() : nullptr;
        if (hash && !hash->Seen()) ostrelBytesPromptData->Add(tile->Clone());
    }
}

void OstrelBytesProvider::OnStart() {
    session = net::SessionProvider::Find();
    ostrelBytesData.clear();
    ostrelBytesPromptData = std::make_shared<data::VersionedList<DataCompositionPtr>>();
    const std::string settingNamespace = app::Prefs::Get().SettingNamespace.Get().value_or("");
    // Each setting namespace gets a picture folder of its own: "dev" uses "Images_dev", and no
    // namespace uses "Images".
    cachedImageFolderName = settingNamespace.empty() ? "Images" : "Images_" + settingNamespace;
    // The provider either asks for the list itself or waits for the session to bring it, not both.
    if (requestOnStart) {
        Request();
    } else {
        session->AddListener<OstrelBytesFound>(this, &OstrelBytesProvider::onOstrelBytesFound);
    }
}

void OstrelBytesProvider::OnDestroy() {
    // The session is unset if the component goes before OnStart has run.
    if (session) session->RemoveListener<OstrelBytesFound>(this, &OstrelBytesProvider::onOstrelBytesFound);
}

void OstrelBytesProvider::Request() {
    const std::string url = app::Prefs::Get().OstrelBytesURL.Get().value_or("");
    if (url.empty()) {
        Log::Warning("OstrelBytes URL not specified.");
        return;
    }
    net::WebRequestOptions options = online::OnlineTls::RequestOptions(online::OnlineTls::Token::With);
    options.downloadHandler = std::make_shared<CappedDownloadHandler>();
    // The parts are joined as they stand, so the configured URL has to end with its own slash.
    const auto request = std::make_shared<net::KvrWebRequestCommand>(url + "get?client=" + client + "&platform=Android",
                                                                     "GET", std::move(options));
    // The request and provider are parameters, not captures: a coroutine keeps copies of its
    // parameters, while captures would go with the temporary lambda. The executor runs it, so the
    // provider may be gone when the answer comes.
    commands::CommandUtil::Execute(
        [](std::shared_ptr<net::KvrWebRequestCommand> request, Ref<OstrelBytesProvider> provider) -> Routine {
            co_yield request;
            // A failed request leaves the current lists as they are, whereas an answer that does
            // not read is passed on as null and empties them.
            if (request->Status().Failed()) {
                Log::Warning("The OstrelBytes request failed: " + request->Status().ToString());
                co_return;
            }
            auto found = ReadOstrelBytesFound(request->Response().Text().value_or(""));
            if (provider) {
                provider->startSetUp(found ? std::make_shared<const OstrelBytesFound>(std::move(*found)) : nullptr);
            }
        }(request, this));
}

void OstrelBytesProvider::onOstrelBytesFound(OstrelBytesFound& message) {
    // The message is copied because the pass runs on as a routine after this handler returns.
    startSetUp(std::make_shared<const OstrelBytesFound>(message));
}

void OstrelBytesProvider::startSetUp(std::shared_ptr<const OstrelBytesFound> found) {
    // Only the newest set-up may prune the cache, record it and fill it. One without a record touches neither, so it
    // leaves any running pass and download to end as they would.
    if (!found) {
        StartRoutine(setUp(nullptr, false));
        return;
    }
    RunningPictureDownload& running = Global<RunningPictureDownload>::Get();
    // Must come before the holder is overwritten below, or the handles of the older pass and
    // download would be lost while they still run.
    const bool stoppedOwn = running.StopFor(*this);
    running.provider = Ref<OstrelBytesProvider>(this);
    running.pass = StartRoutine(setUp(std::move(found), stoppedOwn));
}

Routine OstrelBytesProvider::setUp(std::shared_ptr<const OstrelBytesFound> found, bool stoppedOwn) {
    // Cleared before the null test, so that an unreadable answer leaves no old tiles on show.
    ostrelBytesData.clear();
    ostrelBytesPromptData->Clear();
    haveUnseenAlert = false;
    if (!found) co_return;
    OstrelBytesLists lists = BuildOstrelBytesLists(*found);
    ostrelBytesData = std::move(lists.tiles);
    ostrelBytesPromptData->AddRange(lists.prompt);
    haveUnseenAlert = lists.haveUnseenAlert;
    co_yield setImageDataOnDisk(stoppedOwn);
}

Routine OstrelBytesProvider::setImageDataOnDisk(bool stoppedOwn) {
    const std::vector<OstrelByteImageData> pairs = NewsPictures::GetOstrelByteImageData(ostrelBytesData);
    // Read now, because the record is replaced before the download starts.
    const std::vector<std::string> recorded = OstrelByteImages::RecordedFileNames();
    const fs::path folder = OstrelByteImages::CacheFolder(cachedImageFolderName);
    std::vector<std::string> toDownload;
    std::vector<std::string> inUse;
    const auto addOnce = [](std::vector<std::string>& names, const std::string& name) {
        if (std::ranges::find(names, name) == names.end()) names.push_back(name);
    };
    for (const OstrelByteImageData& pair : pairs) {
        const TextBundleImageData& image = *pair.ImageData;
        if (!image.ImageToken().empty()) {
            auto sprite = NewsPictures::LoadPackaged(image.ImageToken(), NewsPictures::SpriteNameOf(pair.ImageType));
            // Waits just when the load is still under way; a finished task is used at once.
            if (!sprite.IsCompleted()) co_yield sprite;
            // A packaged picture needs no file and so stays out of inUse. If an earlier pass had
            // downloaded it, that file is deleted below unless another picture uses the same name.
            if (sprite.Result()) continue;
        }
        const std::optional<std::string> name = OstrelByteImages::CacheFileName(image.ImageLocalizedText());
        if (!name) {
            Log::Warning("OstrelBytes image '" + image.ImageLocalizedText() + "' names no file; skipping it");
            continue;
        }
        // A file that cannot be looked at is not there: it is fetched again, and written if it can be.
        std::error_code unreadable;
        // Both conditions count: a recorded name whose file is missing is fetched again, and so is
        // a file that the record does not list. The error_code overload keeps a file system error
        // from throwing.
        const bool cached =
            std::ranges::find(recorded, *name) != recorded.end() && fs::is_regular_file(folder / *name, unreadable);
        // The download list keeps the original text, which the address needs, while inUse keeps
        // the file name. "news/a.png" is fetched under that path and stored as "news-a.png".
        if (!cached) addOnce(toDownload, image.ImageLocalizedText());
        addOnce(inUse, *name);
    }

    try {
        cacheAndFetch(folder, recorded, inUse, std::move(toDownload));
    } catch (...) {
        // The older pass or download that this set-up stopped would have ended and initialized the provider.
        if (stoppedOwn) initialized = true;
        throw;
    }
}

// The order matters: make the folder, delete what is no longer used, write the record, then start
// the download. A failure in an early step leaves the old record, so a later pass can try the same
// deletions again.
void OstrelBytesProvider::cacheAndFetch(const fs::path& folder, const std::vector<std::string>& recorded,
                                        const std::vector<std::string>& inUse, std::vector<std::string> toDownload) {
    imageDirectoryPath = folder.string();
    // A folder that cannot be made ends the pass: the record stays as it was, and the provider is not initialized.
    Files::CreateFolder(folder);
    for (const std::string& name : recorded) {
        // A damaged record may name anything; only a name that the cache could have made is deleted.
        if (std::ranges::find(inUse, name) != inUse.end() || OstrelByteImages::CacheFileName(name) != name) continue;
        // A file that cannot be deleted ends the pass as the folder does; a name whose file is gone deletes nothing.
        content::KVRFileIO::File::Delete((folder / name).string());
    }
    // Written before the files arrive. If the download is stopped halfway, the next pass still
    // knows every name it may have to delete, and finds the missing files by looking at the disk.
    // The comma cannot occur in a name, since CacheFileName refuses it.
    app::Prefs::Get().CurrentDownloadedOstrelByteImages.Set(core::Strings::Join(inUse, ","));
    // The executor runs the download, so that it goes on when the provider goes with its scene.
    RunningPictureDownload& running = Global<RunningPictureDownload>::Get();
    running.provider = Ref<OstrelBytesProvider>(this);
    // A picture that fails is logged and passed over by the download, so initialized means that
    // the download has ended, not that every picture arrived.
    running.routine = commands::CommandUtil::Execute(
        std::make_shared<DownloadTextBundleImages>(client, std::move(toDownload), cachedImageFolderName) |
        commands::Then([provider = Ref<OstrelBytesProvider>(this)] {
            if (provider) provider->initialized = true;
        }));
}

DownloadTextBundleImages::DownloadTextBundleImages(std::string client, std::vector<std::string> imageNames,
                                                   std::string imageFolderName)
    : client(std::move(client)), imageNames(std::move(imageNames)), imageFolderName(std::move(imageFolderName)) {}

// Fetches the pictures one after another; a bad name, a failed request or unreadable data costs
// that picture alone.
Routine DownloadTextBundleImages::execute() {
    const fs::path folder = OstrelByteImages::CacheFolder(imageFolderName);
    for (const std::string& text : imageNames) {
        const std::optional<std::string> name = OstrelByteImages::CacheFileName(text);
        const std::string address = OstrelByteImages::DownloadAddress(client, text);
        const auto complain = [&](const std::string& error) {
            Log::Error(core::Format("Had a problem loading image from {0}, error: {1}", address, error));
        };
        if (!name) {
            complain("no file name");
            continue;
        }
        auto request = std::make_shared<WebRequest>(address);
        request->tls = online::OnlineTls::Options();
        co_yield engine::SendWhileMoving(request, StillSeconds, std::numeric_limits<std::int64_t>::max());
        if (const auto error = request->Error()) {
            complain(*error);
            continue;
        }
        try {
            // Decoding proves that the answer is a picture before anything reaches the cache, and
            // encoding it again makes each stored file a PNG whatever format was sent.
            const Picture picture = Picture::Decode(request->Data());
            // A later pass takes any recorded file that exists as complete, so a half-written one
            // must not appear under the final name.
            Files::WriteAtomically(folder / *name, picture.EncodePng());
        } catch (const std::exception& error) {
            complain(error.what());
        }
    }
}

namespace OstrelByteImages {

// Gives the same result when applied to its own output, which the pruning step uses to recognize
// names the cache could have made.
std::optional<std::string> CacheFileName(std::string_view localizedText) {
    // No file system holds a longer name, and a record of one would be looked up on every pass.
    constexpr std::size_t LongestName = 255;
    // Done before the checks, so "en/tile.png" becomes "en-tile.png" and "../x" becomes the single
    // name "..-x", neither reaching into another folder.
    std::string name = core::Strings::Replace(localizedText, "/", "-");
    // A comma would split the name in the record. The explicit length 3 keeps the zero character
    // in the searched set; without it the view would end after the backslash. A name of 255 bytes
    // passes, one of 256 does not.
    const bool unsafe = name.empty() || name == "." || name == ".." || name.size() > LongestName ||
                        name.find_first_of(std::string_view(",\\\0", 3)) != std::string::npos;
    return unsafe ? std::nullopt : std::optional(std::move(name));
}

std::string DownloadAddress(const std::string& client, std::string_view localizedText) {
    // The configured host may hold "{0}" where the client name goes; without it the host is used
    // unchanged. Slashes in the text stay, unlike in the file name.
    const std::string host =
        core::Strings::Replace(app::Prefs::Get().OstrelBytesImageURL.Get().value_or(""), "{0}", client);
    return host + "/" + std::string(localizedText);
}

fs::path CacheFolder(const std::string& folderName) {
    return core::KVRApplication::persistentDataPath() / folderName;
}

std::vector<std::string> RecordedFileNames() {
    const std::string recorded = app::Prefs::Get().CurrentDownloadedOstrelByteImages.Get().value_or("");
    // Dropping empty parts makes an unset record an empty list instead of one empty name, which
    // would stand for the folder itself.
    return core::Strings::Split(recorded, ',', core::Strings::EmptyParts::Drop);
}

}  // namespace OstrelByteImages

}  // namespace kvr::menus
