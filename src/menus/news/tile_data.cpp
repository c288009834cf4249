/*
 * Holds the working parts of the data components that make up a news or alert tile: hashing,
 * change tracking, picture lookup and the step from a tile's subpage data to the composition a
 * details page shows. Setters that change a picture mark the component dirty, which is how a
 * change becomes visible to those that track versions.
 */
#include "menus/news/tile_data.h"

#include <algorithm>

#include "engine/base/log.h"
#include "menus/news/ostrel_bytes_messages.h"

namespace kvr::menus {

std::uint32_t TextHash(std::string_view text) {
    std::uint32_t hash = 2166136261U;
    for (const char byte : text) {
        // The cast keeps a byte above 127 from being sign-extended: 0xC3 enters as 195 and touches
        // only the low eight bits before the multiplication, which wraps at 32 bits.
        hash ^= static_cast<unsigned char>(byte);
        hash *= 16777619U;
    }
    return hash;
}

std::int32_t OstrelByteTileBaseData::GetTileHash() const {
    std::uint32_t hash = TextHash(ID);
    if (InternalName) {
        // Without the shift, a tile whose ID equals its internal name would hash to 0, as would
        // every other such tile.
        hash ^= TextHash(*InternalName) << 1U;
    } else {
        // The hash is then that of ID alone, and this error is logged on each call.
        engine::Log::Error(
            "OstrelBytes tile internal name is null. Ensure that data is properly constructed. Inserting placeholder "
            "value to continue.");
    }
    return static_cast<std::int32_t>(hash);
}

std::string OstrelByteTileHashData::ToString() const {
    return "OstrelByteTileHashData - " + std::to_string(TileHash);
}

std::shared_ptr<TextBundleImageData> TextBundleImageData::From(const app::TextBundle& bundle) {
    return std::make_shared<TextBundleImageData>(bundle.Token, bundle.Text().DisplayText());
}

void TextBundleImageData::SetImageToken(std::string value) {
    // An equal value returns early, so it does not count as a change.
    if (value == imageToken) return;
    imageToken = std::move(value);
    markDirty();
}

void TextBundleImageData::SetImageLocalizedText(std::string value) {
    if (value == imageLocalizedText) return;
    imageLocalizedText = std::move(value);
    markDirty();
}

std::string TextBundleImageData::ToString() const {
    return DataComponent::ToString() + "\n ImageToken = " + imageToken +
           "\n ImageLocalizedText = " + imageLocalizedText;
}

// The pointer leads into the shared vector, so it must not be kept across a change to that set.
const OstrelByteImageData* OstrelByteMultiImageData::Find(std::string_view kind) const {
    const auto found = std::ranges::find(*ImageLookup, kind, &OstrelByteImageData::ImageType);
    return found == ImageLookup->end() ? nullptr : &*found;
}

OstrelByteTileNewsSubpageData::OstrelByteTileNewsSubpageData(const OstrelByteTileType& type)
    : UrlLink(type.URLButtonLink),
      SubpageSceneLink(type.SceneLink),
      SubpageTitle(std::make_shared<core::LocalizableText>(type.SubPageTitle.Text())),
      SubpageDescription(std::make_shared<core::LocalizableText>(type.SubPageDescription.Text())),
      SubpageImageToken(type.SubPageImage.Token),
      SubpageImageText(type.SubPageImage.Text().DisplayText()) {}

// The title is resolved to display text on this call, while the description is passed on as the
// shared localizable text.
data::DataCompositionPtr GetTileSubpageData(const OstrelByteTileNewsSubpageData& subpage) {
    return data::DataComposition::Create({
        std::make_shared<data::BasicName>(subpage.SubpageTitle->DisplayText()),
        std::make_shared<data::BasicDescription>(subpage.SubpageDescription),
        std::make_shared<TextBundleImageData>(subpage.SubpageImageToken, subpage.SubpageImageText),
        std::make_shared<UrlData>(subpage.UrlLink),
        std::make_shared<SceneLinkData>(subpage.SubpageSceneLink),
    });
}

// Marks the component dirty even when the name stays the same, unlike the setters of
// TextBundleImageData.
void OstrelBytesImage::SetImage(std::string value) {
    name = std::move(value);
    markDirty();
}

}  // namespace kvr::menus
