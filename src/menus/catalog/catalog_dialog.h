#pragma once

#include <optional>
#include <string>
#include <vector>

#include "commands/base/failable.h"
#include "engine/canvas/graphics/image.h"
#include "engine/canvas/graphics/rich_label.h"
#include "ui/dialogs/dialog_renderer.h"

namespace kvr::menus {

/// One of the publisher's games (`wux.src.menus.catalog.CatalogEntry`).
struct CatalogEntry {
    static void Describe(engine::Type<CatalogEntry>& type);

    std::string key;
    std::string version;
    std::string displayName;
    bool requiresLogin = false;
    std::string displayText;
    std::string imageURL;
    std::string iOSLinkURL;
    std::string androidLinkURL;
};

struct Catalog {
    static void Describe(engine::Type<Catalog>& type);

    std::vector<CatalogEntry> catalog;
};

/// The entries that a seen list marks, given as "key:version" items joined by ",".
struct CatalogSighting {
    static CatalogSighting Of(const std::string& seenList, const CatalogEntry& entry);

    bool isNew = false;
    bool isUpdated = false;
};

/// One entry of the catalog: its text, its picture from the content server, its markers and its store link.
class CatalogEntryRenderer : public engine::Component {
public:
    static void Describe(engine::Type<CatalogEntryRenderer>& type);

    engine::Ref<CatalogEntryRenderer> Configure(const CatalogEntry& entry, bool isNew, bool isUpdated);
    void OpenLink();

    engine::Ref<engine::Image> image;
    engine::Ref<engine::RichLabel> displayText;
    engine::Ref<engine::SceneObject> isNew;
    engine::Ref<engine::SceneObject> isUpdated;
    std::string linkURL;

private:
    engine::Routine loadImage(std::string address);
};

/// The publisher's other games, with what is new since the player last looked. Shown before a list has loaded, it is
/// empty.
class CatalogDialog : public ui::DialogRenderer {
public:
    /// This app's own game, which is listed as seen but not shown.
    static constexpr const char* OwnKey = "tamble";

    static void Describe(engine::Type<CatalogDialog>& type);

    void Configure(Catalog value);
    bool Configured() const { return catalog.has_value(); }
    std::vector<std::string> GameNames() const;
    int UpdatedItems() const { return updatedItems; }
    const std::vector<engine::Ref<CatalogEntryRenderer>>& Entries() const { return entries; }

    /// Runs `LoadCatalog` unless a catalog is configured; a failed run is logged and leaves the dialog as it was.
    engine::Routine Load();
    engine::Routine Show() override;

    engine::Ref<CatalogEntryRenderer> catalogEntryTemplate;
    engine::Ref<engine::Transform> catalogAnchor;
    /// Lines in place of the rows: one for a list with nothing to show, one for a list that never came.
    engine::Ref<engine::SceneObject> emptyNote;
    engine::Ref<engine::SceneObject> unavailableNote;

private:
    /// Shows the line that stands for the rows when there are none.
    void showNotes();
    /// Adds every entry's item to the seen list, once each.
    void rememberSeen();

    std::optional<Catalog> catalog;
    int updatedItems = 0;
    // The rows themselves: destroyed ones stay children until the frame ends.
    std::vector<engine::Ref<CatalogEntryRenderer>> entries;
};

/// Fetches the catalog and gives it to the scene's dialog. An answer that does not read is a failure, and the dialog
/// keeps what it had.
class LoadCatalog final : public commands::FailableCommand {
private:
    engine::Routine execute() override;
};

/// Tells the player that this version is too old for the servers, and leads to the store.
class UpgradeDialog : public ui::DialogRenderer {
public:
    static void Describe(engine::Type<UpgradeDialog>& type);

    static std::string upgradeURL();
    void Ok();

private:
    engine::Routine openStoreAndQuit();
};

}  // namespace kvr::menus
