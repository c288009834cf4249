#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/messages/text_bundle.h"
#include "core/ids/id_kinds.h"
#include "core/localization/localizable_text.h"
#include "data/composition/lookups.h"
#include "data/models/versioned_value.h"
#include "net/session/hesk_time.h"

namespace kvr::menus {

struct OstrelByteTileType;

/// Every tile has one, first.
class OstrelByteTileBaseData final : public data::DataComponent {
public:
    OstrelByteTileBaseData(std::string id, std::optional<std::string> internalName, std::string layout,
                           std::int32_t priority)
        : ID(std::move(id)), InternalName(std::move(internalName)), Layout(std::move(layout)), Priority(priority) {}

    /// Tells tiles apart within one run: the hash of the id, XOR that of the internal name shifted left by one.
    std::int32_t GetTileHash() const;
    data::DataComponentPtr Clone() const override { return std::make_shared<OstrelByteTileBaseData>(*this); }

    std::string ID;
    std::optional<std::string> InternalName;
    /// "Horizontal", "Vertical" or "Rectangle".
    std::string Layout;
    std::int32_t Priority;
};

/// The 32-bit hash of a text, the same in every run.
std::uint32_t TextHash(std::string_view text);

/// The composition's kind: "Alert" or "News".
class OstrelByteTypeData final : public data::DataComponent {
public:
    explicit OstrelByteTypeData(std::string type) : OstrelByteType(std::move(type)) {}
    data::DataComponentPtr Clone() const override { return std::make_shared<OstrelByteTypeData>(*this); }

    std::string OstrelByteType;
};

/// Whether an alert was seen, in memory only. Clones share the flag.
class OstrelByteTileHashData final : public data::DataComponent, public virtual core::IVersionedModel {
public:
    explicit OstrelByteTileHashData(std::int32_t tileHash) : TileHash(tileHash) {}

    bool Seen() const { return seen->Value(); }
    void SetSeen(bool value) { seen->SetValue(value); }
    std::uint64_t Version() override { return seen->Version(); }
    data::DataComponentPtr Clone() const override { return std::make_shared<OstrelByteTileHashData>(*this); }
    std::string ToString() const override;

    std::int32_t TileHash;

private:
    std::shared_ptr<data::VersionedValue<bool>> seen = std::make_shared<data::VersionedValue<bool>>();
};

class OstrelByteTileTimeData final : public data::DataComponent {
public:
    explicit OstrelByteTileTimeData(net::HeskTime endTime) : EndTime(endTime) {}
    data::DataComponentPtr Clone() const override { return std::make_shared<OstrelByteTileTimeData>(*this); }

    net::HeskTime EndTime;
};

/// A picture: the packaged sprite that its token names, or else the path of its text on the image host.
class TextBundleImageData final : public data::VersionedDataComponent {
public:
    TextBundleImageData(std::string token, std::string localizedText)
        : imageToken(std::move(token)), imageLocalizedText(std::move(localizedText)) {}
    /// The bundle's token, and its text as a localized text.
    static std::shared_ptr<TextBundleImageData> From(const app::TextBundle& bundle);

    const std::string& ImageToken() const { return imageToken; }
    const std::string& ImageLocalizedText() const { return imageLocalizedText; }
    void SetImageToken(std::string value);
    void SetImageLocalizedText(std::string value);

    data::DataComponentPtr Clone() const override { return std::make_shared<TextBundleImageData>(*this); }
    std::string ToString() const override;

private:
    std::string imageToken;
    std::string imageLocalizedText;
};

/// A picture of a news tile for one shape. Two are equal when they hold the same kind and the same image data.
struct OstrelByteImageData {
    bool operator==(const OstrelByteImageData& other) const = default;

    /// "Vertical", "Horizontal", "Rectangle" or "Subpage".
    std::string ImageType;
    std::shared_ptr<TextBundleImageData> ImageData;
};

/// A set in the order of insertion.
using OstrelByteImageSet = std::vector<OstrelByteImageData>;

/// The news tile's pictures by shape. Clones share the set.
class OstrelByteMultiImageData final : public data::DataComponent {
public:
    explicit OstrelByteMultiImageData(OstrelByteImageSet images)
        : ImageLookup(std::make_shared<OstrelByteImageSet>(std::move(images))) {}

    /// The first pair of that kind, or none.
    const OstrelByteImageData* Find(std::string_view kind) const;
    data::DataComponentPtr Clone() const override { return std::make_shared<OstrelByteMultiImageData>(*this); }

    std::shared_ptr<OstrelByteImageSet> ImageLookup;
};

/// What the details page of a news tile shows.
class OstrelByteTileNewsSubpageData final : public data::DataComponent {
public:
    explicit OstrelByteTileNewsSubpageData(const OstrelByteTileType& type);

    const std::string& SceneLink() const { return sceneLink; }
    void SetSceneLink(std::string value) { sceneLink = std::move(value); }
    data::DataComponentPtr Clone() const override { return std::make_shared<OstrelByteTileNewsSubpageData>(*this); }

    std::string UrlLink;
    std::string SubpageSceneLink;
    core::LocalizableTextPtr SubpageTitle;
    core::LocalizableTextPtr SubpageDescription;
    std::string SubpageImageToken;
    std::string SubpageImageText;

private:
    std::string sceneLink;
};

class UrlData final : public data::DataComponent {
public:
    explicit UrlData(std::string url) : Url(std::move(url)) {}
    data::DataComponentPtr Clone() const override { return std::make_shared<UrlData>(*this); }
    std::string ToString() const override { return DataComponent::ToString() + ": " + Url; }

    std::string Url;
};

class SceneLinkData final : public data::DataComponent {
public:
    explicit SceneLinkData(std::string sceneLink) : SceneLink(std::move(sceneLink)) {}
    data::DataComponentPtr Clone() const override { return std::make_shared<SceneLinkData>(*this); }

    std::string SceneLink;
};

/// The picture of an alert, by name.
class OstrelBytesImage final : public data::ImageLookup {
public:
    explicit OstrelBytesImage(std::string name) : name(std::move(name)) {}

    void SetImage(std::string value);
    data::DataComponentPtr Clone() const override { return std::make_shared<OstrelBytesImage>(*this); }

protected:
    std::string imageName() const override { return name; }

private:
    std::string name;
};

/// The details page of a tile: its title, text, picture, web link and scene link.
data::DataCompositionPtr GetTileSubpageData(const OstrelByteTileNewsSubpageData& subpage);

class OstrelByteTilePredicateData final : public data::DataComponent {
public:
    data::DataComponentPtr Clone() const override { return std::make_shared<OstrelByteTilePredicateData>(*this); }

    std::int32_t DisplayAmount = 0;
    std::vector<data::DataCompositionPtr> TileCompositions;
};

class OstrelByteTileRelatedProductData final : public data::DataComponent {
public:
    data::DataComponentPtr Clone() const override { return std::make_shared<OstrelByteTileRelatedProductData>(*this); }

    std::vector<core::ArchetypeID> RelatedIDs;
};

}  // namespace kvr::menus
