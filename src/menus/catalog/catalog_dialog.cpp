/*
 * Loads a catalog of titles from the content server, shows it as rows in a dialog and marks what
 * the player has not seen. LoadCatalog fetches and reads the list, then hands it to the
 * CatalogDialog it finds, whose Configure() compares each entry with the stored seen list and
 * builds the rows. The seen list is a preference of "key:version" items joined by commas, and it
 * grows only when the dialog is shown with a catalog loaded. Each row fetches its own picture. A
 * separate upgrade dialog opens the store page and quits the program.
 */
#include "menus/catalog/catalog_dialog.h"

#include "app/preferences/prefs.h"
#include "app/services/open_url.h"
#include "commands/application/exit_application_control.h"
#include "commands/runners/command_util.h"
#include "core/services/finder.h"
#include "core/text/strings.h"
#include "engine/base/log.h"
#include "engine/device/application.h"
#include "engine/drawing/pictures/sprite.h"
#include "engine/drawing/pictures/texture.h"
#include "engine/scene/instantiate.h"
#include "engine/time/time.h"
#include "menus/widgets/small_widgets.h"
#include "net/http/web_request_command.h"
#include "net/json/json.h"
#include "online/platform/online_tls.h"

namespace kvr::menus {

using namespace engine;
using app::Prefs;

namespace {

/// The items of a seen list; an empty list has none.
std::vector<std::string> seenItems(const std::string& list) {
    std::vector<std::string> items;
    for (std::size_t start = 0; start < list.size();) {
        // Without a further comma the end of the text closes the item. "a:1,,b:2" gives "a:1" and
        // "b:2": the second comma stands right at the start position, so the empty item is
        // skipped.
        const std::size_t comma = std::min(list.find(',', start), list.size());
        if (comma > start) items.push_back(list.substr(start, comma - start));
        start = comma + 1;
    }
    return items;
}

// Key "chess" with version "2" gives "chess:2". Neither part may hold a comma, as seenItems()
// would split the item there.
std::string itemOf(const CatalogEntry& entry) {
    return entry.key + ":" + entry.version;
}

// Turns a reading error into an empty result, so LoadCatalog has one check for a text that is no
// catalog.
std::optional<Catalog> readCatalog(const std::string& text) {
    try {
        return net::JSON::TryDeserialize<Catalog>(text);
    } catch (const Exception&) {
        return std::nullopt;
    }
}

}  // namespace

void CatalogEntry::Describe(Type<CatalogEntry>& type) {
    type.Named("wux.src.menus.catalog.CatalogEntry")
        .Field("key", &CatalogEntry::key)
        .Field("version", &CatalogEntry::version)
        .Field("displayName", &CatalogEntry::displayName)
        .Field("requiresLogin", &CatalogEntry::requiresLogin)
        .Field("displayText", &CatalogEntry::displayText)
        .Field("imageURL", &CatalogEntry::imageURL)
        .Field("iOSLinkURL", &CatalogEntry::iOSLinkURL)
        .Field("androidLinkURL", &CatalogEntry::androidLinkURL);
}

void Catalog::Describe(Type<Catalog>& type) {
    type.Named("wux.src.menus.catalog.Catalog").Field("catalog", &Catalog::catalog);
}

// With "chess:1" in the list, chess version 2 is not new but updated, and version 1 is neither. A
// key that is not in the list at all is both new and updated.
CatalogSighting CatalogSighting::Of(const std::string& seenList, const CatalogEntry& entry) {
    const std::vector<std::string> items = seenItems(seenList);
    // The colon belongs to the prefix, so that the key "chess" does not match an item such as
    // "chess2:1".
    const std::string prefix = entry.key + ":";
    const bool seenBefore =
        std::ranges::any_of(items, [&](const std::string& item) { return item.starts_with(prefix); });
    const bool seenNow = std::ranges::find(items, itemOf(entry)) != items.end();
    return {.isNew = !seenBefore, .isUpdated = !seenNow};
}

void CatalogEntryRenderer::Describe(Type<CatalogEntryRenderer>& type) {
    type.Base<Component>()
        .Field("image", &CatalogEntryRenderer::image)
        .Field("displayText", &CatalogEntryRenderer::displayText)
        .Field("isNew", &CatalogEntryRenderer::isNew)
        .Field("isUpdated", &CatalogEntryRenderer::isUpdated)
        .Operation("OpenLink", &CatalogEntryRenderer::OpenLink);
}

Ref<CatalogEntryRenderer> CatalogEntryRenderer::Configure(const CatalogEntry& entry, bool entryIsNew,
                                                          bool entryIsUpdated) {
    if (displayText) displayText->text = entry.displayText;
    if (isNew) isNew->SetActive(entryIsNew);
    // A new entry also counts as updated, so the update mark is held back to show only one of the
    // two.
    if (isUpdated) isUpdated->SetActive(entryIsUpdated && !entryIsNew);
    linkURL = entry.androidLinkURL;
    // The row may still be hidden, so the picture loads on the command runner.
    commands::CommandUtil::Execute(loadImage(Prefs::Get().VersionURL.Get().value_or("") + "catalog/" + entry.imageURL));
    return this;
}

// The address is taken by value because the routine goes on after the call that built the text has
// returned.
Routine CatalogEntryRenderer::loadImage(std::string address) {
    const auto request = std::make_shared<net::KvrWebRequestCommand>(
        address, "GET", online::OnlineTls::RequestOptions(online::OnlineTls::Token::Without));
    // The dialog can destroy this row while the request runs, by building its list anew, so the
    // row must be checked for life after the wait.
    co_yield request;
    // An error page is no picture: the default image stays unless one was decoded.
    if (!IsAlive() || request->Status().Failed() || !image) co_return;
    try {
        image->sprite = Sprite::Create(Texture::Decode(request->Response().Text().value_or("")));
    } catch (const Exception& error) {
        Log::Warning(std::string("A catalog picture does not decode: ") + error.what());
    }
}

// An entry without a link leaves the button without effect.
void CatalogEntryRenderer::OpenLink() {
    if (!linkURL.empty()) Application::OpenAddress(linkURL);
}

void CatalogDialog::Describe(Type<CatalogDialog>& type) {
    type.Base<ui::DialogRenderer>()
        .Field("catalogEntryTemplate", &CatalogDialog::catalogEntryTemplate)
        .Field("catalogAnchor", &CatalogDialog::catalogAnchor)
        .Field("emptyNote", &CatalogDialog::emptyNote)
        .Field("unavailableNote", &CatalogDialog::unavailableNote);
}

// Rebuilds the whole list and may be called again with a newer catalog. The marks are fixed here
// from the seen list as it stands, so they stay on the rows when Show() later records the entries
// as seen.
void CatalogDialog::Configure(Catalog value) {
    const std::string seen = Prefs::Get().SeenCatalogTitles.Get().value_or("");
    // Whatever stands under the anchor goes, but the template, should the scene keep it there.
    for (const Ref<Transform>& child : catalogAnchor->Children()) {
        if (&child->sceneObject() != &catalogEntryTemplate->sceneObject()) Destroy(child->sceneObject());
    }
    // These references point to rows that have just been destroyed.
    entries.clear();
    updatedItems = 0;
    for (const CatalogEntry& entry : value.catalog) {
        // The entry with OwnKey gets no row and does not count towards updatedItems.
        if (entry.key == OwnKey) continue;
        const CatalogSighting sighting = CatalogSighting::Of(seen, entry);
        if (sighting.isNew || sighting.isUpdated) ++updatedItems;
        const Ref<SceneObject> row =
            Instantiate(Ref<SceneObject>(&catalogEntryTemplate->sceneObject()), catalogAnchor, Keep::World);
        // The template may be kept inactive in the scene, so the copy is switched on explicitly.
        row->SetActive(true);
        entries.push_back(
            row->GetComponent<CatalogEntryRenderer>()->Configure(entry, sighting.isNew, sighting.isUpdated));
    }
    // The move waits until after the loop, whose entries are references into value.
    catalog = std::move(value);
    showNotes();
}

// No catalog shows the unavailable note, and a catalog without rows shows the empty note. The test
// is on rows, so a catalog that holds only the OwnKey entry counts as empty.
void CatalogDialog::showNotes() {
    if (emptyNote) emptyNote->SetActive(catalog && entries.empty());
    if (unavailableNote) unavailableNote->SetActive(!catalog);
}

// Reads the catalog and not the rows, so the OwnKey entry is included when it requires a login.
// Without a catalog the answer is empty.
std::vector<std::string> CatalogDialog::GameNames() const {
    std::vector<std::string> names;
    if (!catalog) return names;
    for (const CatalogEntry& entry : catalog->catalog) {
        if (entry.requiresLogin) names.push_back(entry.displayName);
    }
    return names;
}

// Does nothing once a catalog is there. LoadCatalog delivers its result by calling Configure() on
// the dialog, which sets catalog; after a failure it stays unset, so a later call tries again.
Routine CatalogDialog::Load() {
    if (catalog) co_return;
    const auto load = std::make_shared<LoadCatalog>();
    co_yield load;
    if (load->Status().Failed()) Log::Warning("The catalog could not be loaded: " + load->Status().ToString());
}

Routine CatalogDialog::Show() {
    // Without a list yet it shows empty and marks nothing as seen.
    if (catalog) rememberSeen();
    // Configure() may never have run, so the notes are set here too, before the dialog appears.
    showNotes();
    co_yield DialogRenderer::Show();
}

// Needs a loaded catalog. Older versions stay in the list: "chess:1" becomes "chess:1,chess:2"
// once version 2 is shown. The search before each addition keeps an item from being stored twice.
void CatalogDialog::rememberSeen() {
    std::vector<std::string> items = seenItems(Prefs::Get().SeenCatalogTitles.Get().value_or(""));
    for (const CatalogEntry& entry : catalog->catalog) {
        if (std::ranges::find(items, itemOf(entry)) == items.end()) items.push_back(itemOf(entry));
    }
    std::string joined;
    for (const std::string& item : items) joined += (joined.empty() ? "" : ",") + item;
    Prefs::Get().SeenCatalogTitles.Set(joined);
}

Routine LoadCatalog::execute() {
    // Without a content server the address would have no host, and the request library would guess one from the path.
    const std::string server = Prefs::Get().VersionURL.Get().value_or("");
    if (server.empty()) {
        status = core::ErrorInfo(
            -1, std::make_exception_ptr(InvalidOperationException("No content server is configured for the catalog.")));
        co_return;
    }
    // The current milliseconds make the address differ between loads, so that a cached copy of the
    // list is not served.
    const std::string address = server + "catalog/marrowick.json?" + std::to_string(Time::UtcMilliseconds());
    const auto request = std::make_shared<net::KvrWebRequestCommand>(
        address, "GET", online::OnlineTls::RequestOptions(online::OnlineTls::Token::Without));
    co_yield request;
    if (request->Status().Failed()) {
        status = request->Status();
        co_return;
    }
    std::optional<Catalog> read = readCatalog(request->Response().Text().value_or(""));
    if (!read) {
        status = core::ErrorInfo(-1, std::make_exception_ptr(FormatException("The catalog does not read.")));
        co_return;
    }
    // The dialog is looked up only after the list has been read, so a failed load leaves its rows
    // and catalog untouched.
    Ref<CatalogDialog> dialog;
    try {
        dialog = core::Finder::FindOrThrow<CatalogDialog>();
    } catch (const Exception&) {
        status = core::ErrorInfo(-1, std::current_exception());
        co_return;
    }
    dialog->Configure(std::move(*read));
}

void UpgradeDialog::Describe(Type<UpgradeDialog>& type) {
    type.Base<ui::DialogRenderer>().Operation("Ok", &UpgradeDialog::Ok);
}

// The store address comes first and the program's identifier is appended to it directly.
std::string UpgradeDialog::upgradeURL() {
    return std::string(OpenPlatformStore::StoreAddress) + std::string(Application::Identifier);
}

// The quit has to wait for a frame, so the work runs as a routine on this dialog.
void UpgradeDialog::Ok() {
    StartRoutine(openStoreAndQuit());
}

Routine UpgradeDialog::openStoreAndQuit() {
    Application::OpenAddress(upgradeURL());
    // One frame passes between the request to open the store and the forced quit, so that the
    // request is not cut off by the exit.
    co_yield NextFrame;
    commands::ExitApplicationControl::GlobalForceQuit();
}

}  // namespace kvr::menus
