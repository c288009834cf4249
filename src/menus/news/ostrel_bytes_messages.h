#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/messages/text_bundle.h"
#include "core/ids/id_kinds.h"
#include "engine/base/ordered_map.h"
#include "engine/device/application.h"
#include "net/analytics/analytics_message.h"
#include "net/json/network_message_event.h"
#include "net/session/hesk_time.h"

namespace kvr::menus {

/// The kind of a tile and everything that it shows.
struct OstrelByteTileType {
    static void Describe(engine::Type<OstrelByteTileType>& type);

    /// "alert", "news", "store" or "event", in any case.
    std::string typeName;
    net::HeskTime EndTime;
    app::TextBundle MainTitle;
    std::optional<app::TextBundle> MainDescription;
    app::TextBundle MainImageVertical;
    app::TextBundle MainImageHorizontal;
    app::TextBundle MainImageRectangle;
    app::TextBundle SubPageTitle;
    app::TextBundle SubPageDescription;
    app::TextBundle SubPageImage;
    /// Empty for none.
    std::string URLButtonLink;
    std::string SceneLink;
    /// Of an alert: the stem of its localization keys and of its picture.
    std::string TemplateName;
    net::HeskTime TimeToLive;
};

struct OstrelByteTileProperties {
    static void Describe(engine::Type<OstrelByteTileProperties>& type);

    std::string Project;
    std::string Domain;
    std::optional<std::string> InternalName;
    /// "large" for the rectangle layout; anything else is horizontal.
    std::string Layout;
    /// Lower is more important.
    std::int32_t Priority = 0;
    std::vector<engine::RuntimePlatform> Platforms;
    /// Absent for a tile of no known kind.
    std::optional<OstrelByteTileType> TileType;
};

struct OstrelByteTile {
    static void Describe(engine::Type<OstrelByteTile>& type);

    std::string TileID;
    std::string Release;
    std::optional<OstrelByteTileProperties> Properties;
};

/// The tile service's list for this client.
struct OstrelBytesFound : net::NetworkMessageEvent {
    static void Describe(engine::Type<OstrelBytesFound>& type);

    /// In the service's order.
    std::vector<OstrelByteTile> tiles;
};

/// Reads the tile service's answer, with its envelope or without. None, logged, for an answer that is no object with a
/// list of tiles, or that holds a tile of the wrong shape or without properties.
std::optional<OstrelBytesFound> ReadOstrelBytesFound(std::string_view text);

/// Asks the game server for the tile list.
struct GetOstrelBytes : net::NetworkMessageEvent {
    static void Describe(engine::Type<GetOstrelBytes>& type);

    engine::RuntimePlatform Platform = engine::Application::Platform();
};

using RelatedProducts = engine::OrderedMap<core::ArchetypeID, std::vector<core::ArchetypeID>>;

/// Which products a tile may advertise. On the wire each names its class under "hint".
class OstrelByteTilePredicate {
public:
    static void Describe(engine::Type<OstrelByteTilePredicate>& type);
    virtual ~OstrelByteTilePredicate() = default;

    RelatedProducts relatedIDs;

protected:
    OstrelByteTilePredicate() = default;
};

struct AllProductsPredicate final : OstrelByteTilePredicate {
    static void Describe(engine::Type<AllProductsPredicate>& type);

    std::vector<core::ArchetypeID> productIDs;
    std::int32_t displayAmount = 0;
};

struct AnyProductPredicate final : OstrelByteTilePredicate {
    static void Describe(engine::Type<AnyProductPredicate>& type);

    std::vector<core::ArchetypeID> productIDs;
    std::int32_t displayAmount = 0;
};

struct SingleProductPredicate final : OstrelByteTilePredicate {
    static void Describe(engine::Type<SingleProductPredicate>& type);

    core::ArchetypeID productID;
};

/// A press on a tile, filed under its event type.
class AnalyticsOstrelByteTile final : public net::ClientAnalyticsMessage {
public:
    /// A tile without an internal name is sent with a null "tileName".
    AnalyticsOstrelByteTile(std::string eventType, std::string displayType, std::string tileID,
                            std::optional<std::string> tileName, std::int32_t tilePriority, std::int32_t tilePosition);

    std::string EventType;
    std::string DisplayType;
    std::string TileID;
    std::optional<std::string> TileName;
    std::int32_t TilePriority;
    std::int32_t TilePosition;
};

}  // namespace kvr::menus
