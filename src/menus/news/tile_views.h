#pragma once

#include <string>
#include <vector>

#include "data/views/subscriber.h"
#include "engine/canvas/graphics/image.h"
#include "engine/canvas/graphics/text_graphic.h"
#include "menus/news/tile_data.h"

namespace kvr::menus {

/// Shows a tile's picture: the packaged sprite of its token, else the cached picture. Redraws as the model changes.
class OstrelByteImageRenderer final : public data::VersionedSubscriber<TextBundleImageData> {
public:
    static void Describe(engine::Type<OstrelByteImageRenderer>& type);

    engine::Ref<engine::Image> image;
    std::string primaryImageFilePattern = "{0}_ostrelbyte_png";
    std::string alternateImageFilePattern = "{0}_cardimages_png";
    std::string spriteName = "Default";

protected:
    void start() override;
    void onEnable() override;
    void dirtyUpdate() override;

private:
    engine::Routine redraw(std::shared_ptr<TextBundleImageData> model, int drawing);

    std::vector<std::string> cachedFileNames;
    /// Counts the redraws, so that a slower earlier one does not overwrite a later one.
    int drawings = 0;
    /// The model came while the view was hidden.
    bool redrawDue = false;
};

/// Shows a tile's picture: the packaged sprite of its token or its text, else the cached picture. Redraws when it is
/// given another model, and when it is enabled without a sprite.
class OstrelBytesImageRenderer final : public data::SubscriberOf<TextBundleImageData> {
public:
    static void Describe(engine::Type<OstrelBytesImageRenderer>& type);

    engine::Ref<engine::Image> image;
    std::string imageFilePattern = "{0}";
    std::string spriteName = "default";
    std::string rawImageDirectory = "Images";

protected:
    void start() override;
    void onEnable() override;
    void modelChanged() override;

private:
    engine::Routine redraw(std::shared_ptr<TextBundleImageData> model, int drawing);

    std::vector<std::string> cachedFileNames;
    int drawings = 0;
    /// The model changed while it was hidden.
    bool redrawDue = false;
};

/// Shows its object only for a tile of one layout, so that one tile template holds a picture for each shape.
class OstrelByteLayoutFilter final : public data::SubscriberOf<OstrelByteTileBaseData> {
public:
    static void Describe(engine::Type<OstrelByteLayoutFilter>& type);

    std::string layout;

protected:
    void modelChanged() override { sceneObject().SetActive(Model()->Layout == layout); }
};

/// Shows the name of a tile, localized.
class OstrelBytesNameRenderer final : public data::SubscriberOf<data::BasicName> {
public:
    static void Describe(engine::Type<OstrelBytesNameRenderer>& type);

    /// The one on the same object when not set.
    engine::Ref<engine::TextGraphic> text;

protected:
    void onEnable() override { draw(); }
    void modelChanged() override { draw(); }

private:
    void draw();
};

/// Shows the description of a tile, localized, and hides its object when that is empty.
class OstrelBytesDescriptionRenderer final : public data::SubscriberOf<data::BasicDescription> {
public:
    static void Describe(engine::Type<OstrelBytesDescriptionRenderer>& type);

    engine::Ref<engine::TextGraphic> text;

protected:
    void onEnable() override { draw(); }
    void modelChanged() override { draw(); }

private:
    void draw();
};

/// Opens the tile's web address in the browser.
class OstrelBytesURLRenderer final : public data::SubscriberOf<UrlData> {
public:
    static void Describe(engine::Type<OstrelBytesURLRenderer>& type);

    void Event_OnClick();
};

}  // namespace kvr::menus
