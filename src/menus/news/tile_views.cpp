#include "menus/news/tile_views.h"

#include <functional>
#include <utility>

#include "app/preferences/prefs.h"
#include "core/localization/l.h"
#include "core/platform/kvr_application.h"
#include "core/services/finder.h"
#include "core/text/format.h"
#include "engine/base/log.h"
#include "engine/device/application.h"
#include "engine/files/files.h"
#include "menus/news/news_pictures.h"
#include "menus/news/ostrel_bytes_provider.h"

namespace kvr::menus {

using namespace engine;

namespace {

/// The cached picture of the text, in the folder `directory` (with the setting namespace, when there is one).
/// Absent, after `complaint` and the path are logged, when the file is missing or does not read.
Ref<Sprite> cachedSprite(const std::string& directory, const std::string& fileName, const std::string& complaint) {
    const std::string settingNamespace = app::Prefs::Get().SettingNamespace.Get().value_or("");
    const std::string folder = settingNamespace.empty() ? directory : directory + "_" + settingNamespace;
    const std::string path = core::KVRApplication::persistentDataPath().string() + "/" + folder + "/" + fileName;
    try {
        return Sprite::Create(Texture::Decode(Files::ReadAll(path)));
    } catch (const Exception&) {
        Log::Error(complaint + path + ".");
        return nullptr;
    }
}

bool lists(const std::vector<std::string>& names, const std::optional<std::string>& name) {
    return name && std::ranges::find(names, *name) != names.end();
}

Ref<TextGraphic> labelOf(Ref<TextGraphic>& text, const Component& owner) {
    if (!text) text = owner.GetComponent<TextGraphic>();
    return text;
}

/// What one redraw of a picture view asks for.
struct PictureRequest {
    /// Packaged sprites to try in turn, each with its sub-image `asset + "_" + spriteName`.
    std::vector<std::string> assets;
    std::string spriteName;
    /// The cache file, when the view's list holds it.
    std::optional<std::string> cachedFile;
    std::string directory;
    std::string complaint;
};

/// Shows the first packaged sprite, else the cached picture. `current` tells whether no later redraw has begun.
Routine drawPicture(Ref<Image> image, PictureRequest request, std::function<bool()> current) {
    Ref<Sprite> sprite;
    for (const std::string& asset : request.assets) {
        auto load = content::Loader::LoadSpriteAsync(asset, asset + "_" + request.spriteName);
        if (!load.IsCompleted()) co_yield load;
        sprite = load.Result();
        if (sprite) break;
    }
    if (!sprite && request.cachedFile) sprite = cachedSprite(request.directory, *request.cachedFile, request.complaint);
    // A later redraw, or the end of the image, makes this one stale.
    if (current() && image) image->sprite = sprite;
}

}  // namespace

void OstrelByteImageRenderer::Describe(Type<OstrelByteImageRenderer>& type) {
    type.Base<data::Subscriber>()
        .Named("kvr.core.ostrelBytes.OstrelByteImageRenderer")
        .Field("image", &OstrelByteImageRenderer::image)
        .Field("primaryImageFilePattern", &OstrelByteImageRenderer::primaryImageFilePattern)
        .Field("alternateImageFilePattern", &OstrelByteImageRenderer::alternateImageFilePattern)
        .Field("spriteName", &OstrelByteImageRenderer::spriteName);
}

void OstrelByteImageRenderer::start() {
    cachedFileNames = OstrelByteImages::RecordedFileNames();
}

void OstrelByteImageRenderer::onEnable() {
    if (std::exchange(redrawDue, false) && Model()) StartRoutine(redraw(Model(), ++drawings));
}

void OstrelByteImageRenderer::dirtyUpdate() {
    // A page takes its data while it is still hidden, and draws its picture once it shows.
    if (!IsActiveAndEnabled()) return void(redrawDue = true);
    StartRoutine(redraw(Model(), ++drawings));
}

Routine OstrelByteImageRenderer::redraw(std::shared_ptr<TextBundleImageData> model, int drawing) {
    if (!image) co_return;
    PictureRequest request{
        .spriteName = spriteName, .directory = "Images", .complaint = "Failed to find OstrelByte image "};
    if (!model->ImageToken().empty()) {
        for (const std::string& pattern : {primaryImageFilePattern, alternateImageFilePattern}) {
            request.assets.push_back(core::Format(pattern, model->ImageToken()));
        }
    }
    const auto fileName = OstrelByteImages::CacheFileName(model->ImageLocalizedText());
    if (lists(cachedFileNames, fileName)) request.cachedFile = fileName;
    co_yield drawPicture(image, std::move(request), [this, drawing] { return drawing == drawings; });
}

void OstrelBytesImageRenderer::Describe(Type<OstrelBytesImageRenderer>& type) {
    type.Base<data::Subscriber>()
        .Named("kvr.core.ostrelBytes.OstrelBytesImageRenderer")
        .Field("image", &OstrelBytesImageRenderer::image)
        .Field("imageFilePattern", &OstrelBytesImageRenderer::imageFilePattern)
        .Field("spriteName", &OstrelBytesImageRenderer::spriteName)
        .Field("rawImageDirectory", &OstrelBytesImageRenderer::rawImageDirectory);
}

void OstrelBytesImageRenderer::start() {
    cachedFileNames = OstrelByteImages::RecordedFileNames();
    // A page that took its data while hidden drew before it knew the cache; it draws again now that it does.
    if (Model() && image) StartRoutine(redraw(Model(), ++drawings));
}

void OstrelBytesImageRenderer::onEnable() {
    if (Model() && image && (std::exchange(redrawDue, false) || !image->sprite)) {
        StartRoutine(redraw(Model(), ++drawings));
    }
}

void OstrelBytesImageRenderer::modelChanged() {
    // A page takes its data while it is still hidden, and draws its picture once it shows.
    if (!IsActiveAndEnabled()) return void(redrawDue = true);
    StartRoutine(redraw(Model(), ++drawings));
}

Routine OstrelBytesImageRenderer::redraw(std::shared_ptr<TextBundleImageData> model, int drawing) {
    if (!image) co_return;
    core::Finder::FindOrThrow<OstrelBytesProvider>();
    PictureRequest request{
        .spriteName = spriteName, .directory = rawImageDirectory, .complaint = "Failed to find MOTD image "};
    for (const std::string& name : {model->ImageToken(), model->ImageLocalizedText()}) {
        // An empty name would ask the loader for the asset folder itself.
        if (!name.empty()) request.assets.push_back(core::Format(imageFilePattern, name));
    }
    const auto fileName = OstrelByteImages::CacheFileName(model->ImageLocalizedText());
    if (lists(cachedFileNames, fileName)) request.cachedFile = fileName;
    co_yield drawPicture(image, std::move(request), [this, drawing] { return drawing == drawings; });
}

void OstrelByteLayoutFilter::Describe(Type<OstrelByteLayoutFilter>& type) {
    type.Base<data::Subscriber>()
        .Named("kvr.core.ostrelBytes.OstrelByteLayoutFilter")
        .Field("layout", &OstrelByteLayoutFilter::layout);
}

void OstrelBytesNameRenderer::Describe(Type<OstrelBytesNameRenderer>& type) {
    type.Base<data::Subscriber>()
        .Named("kvr.core.ostrelBytes.messages.OstrelBytesNameRenderer")
        .Field("text", &OstrelBytesNameRenderer::text);
}

void OstrelBytesNameRenderer::draw() {
    const auto label = labelOf(text, *this);
    if (Model() && label) label->text = core::L::LT(Model()->Name().value_or(""));
}

void OstrelBytesDescriptionRenderer::Describe(Type<OstrelBytesDescriptionRenderer>& type) {
    type.Base<data::Subscriber>()
        .Named("kvr.core.ostrelBytes.messages.OstrelBytesDescriptionRenderer")
        .Field("text", &OstrelBytesDescriptionRenderer::text);
}

void OstrelBytesDescriptionRenderer::draw() {
    const auto label = labelOf(text, *this);
    if (!Model() || !label) return;
    const std::string shown = Model()->Description();
    label->text = core::L::LT(shown.empty() ? Model()->DescriptionKey() : shown);
    // One page shows every tile in turn: a text that comes after an empty one shows again.
    sceneObject().SetActive(!label->text.empty());
}

void OstrelBytesURLRenderer::Describe(Type<OstrelBytesURLRenderer>& type) {
    type.Base<data::Subscriber>()
        .Named("lib.ostrelbytes.OstrelBytesURLRenderer")
        .Operation("Event_OnClick", &OstrelBytesURLRenderer::Event_OnClick);
}

void OstrelBytesURLRenderer::Event_OnClick() {
    if (!Model() || Model()->Url.empty()) {
        Log::Warning("No Url Provided");
        return;
    }
    Application::OpenAddress(Model()->Url);
}

}  // namespace kvr::menus
