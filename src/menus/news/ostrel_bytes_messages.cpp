/*
 * Maps the tile service's messages to and from their wire form and turns the raw answer text into
 * a checked list of tiles. The Describe functions bind wire names to members, and the reader
 * relies on them when it deserializes each tile. Reading goes from text to a generic value, from
 * there to the record inside it, and then tile by tile; a failure at any stage is logged and
 * yields no list. The analytics message at the end fills its own payload and takes no part in
 * reading.
 */
#include "menus/news/ostrel_bytes_messages.h"

#include "engine/base/log.h"
#include "net/json/json.h"
#include "net/json/message_marks.h"

namespace kvr::menus {

using engine::Type;
using engine::Value;

void OstrelByteTileType::Describe(Type<OstrelByteTileType>& type) {
    // The quoted names are the wire keys and need not match the members: "prefabName" fills
    // TemplateName, for example. A member can be renamed freely, but a changed string no longer
    // matches what the service sends.
    type.Named("kvr.core.ostrelBytes.messages.OstrelByteTileType")
        .Field("typeName", &OstrelByteTileType::typeName)
        .Field("endTime", &OstrelByteTileType::EndTime)
        .Field("mainTitle", &OstrelByteTileType::MainTitle)
        .Field("mainDescription", &OstrelByteTileType::MainDescription)
        .Field("mainImageVertical", &OstrelByteTileType::MainImageVertical)
        .Field("mainImageHorizontal", &OstrelByteTileType::MainImageHorizontal)
        .Field("mainImageRectangle", &OstrelByteTileType::MainImageRectangle)
        .Field("subPageTitle", &OstrelByteTileType::SubPageTitle)
        .Field("subPageDescription", &OstrelByteTileType::SubPageDescription)
        .Field("subPageImage", &OstrelByteTileType::SubPageImage)
        .Field("urlButtonLink", &OstrelByteTileType::URLButtonLink)
        .Field("sceneLink", &OstrelByteTileType::SceneLink)
        .Field("prefabName", &OstrelByteTileType::TemplateName)
        .Field("timeToLive", &OstrelByteTileType::TimeToLive);
}

void OstrelByteTileProperties::Describe(Type<OstrelByteTileProperties>& type) {
    type.Named("kvr.core.ostrelBytes.messages.OstrelByteTileProperties")
        .Field("project", &OstrelByteTileProperties::Project)
        .Field("domain", &OstrelByteTileProperties::Domain)
        .Field("internalName", &OstrelByteTileProperties::InternalName)
        .Field("layout", &OstrelByteTileProperties::Layout)
        .Field("priority", &OstrelByteTileProperties::Priority)
        .Field("platforms", &OstrelByteTileProperties::Platforms)
        .Field("tileType", &OstrelByteTileProperties::TileType);
}

void OstrelByteTile::Describe(Type<OstrelByteTile>& type) {
    type.Named("kvr.core.ostrelBytes.messages.OstrelByteTile")
        .Field("id", &OstrelByteTile::TileID)
        .Field("release", &OstrelByteTile::Release)
        .Field("properties", &OstrelByteTile::Properties);
}

void OstrelBytesFound::Describe(Type<OstrelBytesFound>& type) {
    // The event base lets this message also arrive through the session, where the provider can
    // listen for it instead of asking over HTTP.
    type.Named("kvr.core.ostrelBytes.messages.OstrelBytesFound")
        .Base<net::NetworkMessageEvent>()
        .Field("tiles", &OstrelBytesFound::tiles);
}

void GetOstrelBytes::Describe(Type<GetOstrelBytes>& type) {
    type.Named("kvr.core.ostrelBytes.messages.GetOstrelBytes")
        .Base<net::NetworkMessageEvent>()
        .Field("platform", &GetOstrelBytes::Platform);
}

namespace {

/// The record itself, from a bare object or from the codec's envelope.
const Value* recordIn(const Value& answer) {
    const Value& value = answer["value"];
    // Both the name and an object under "value" are needed to count as an envelope.
    // {"name":"OstrelBytesFound","value":{"tiles":[]}} gives the inner object, {"tiles":[]} gives
    // itself, and a bare list gives null. The result points into the answer, which must outlive
    // it.
    if (answer["name"] == Value("OstrelBytesFound") && value.Is<Value::Map>()) return &value;
    return answer.Is<Value::Map>() ? &answer : nullptr;
}

/// A tile that does not read, or has no properties to build it from, is an answer that does not read.
std::optional<OstrelByteTile> readTile(const Value& tile, std::size_t index) {
    try {
        auto read = net::JSON::TryDeserialize<OstrelByteTile>(tile.ToJson());
        // The code that builds tiles dereferences Properties without a test, so a tile lacking
        // them must stop here.
        if (read && read->Properties) return read;
        engine::Log::Warning("The OstrelBytes answer does not read: tile " + std::to_string(index) +
                             " has no properties");
    } catch (const std::exception& error) {
        engine::Log::Warning("The OstrelBytes answer does not read: tile " + std::to_string(index) + ": " +
                             error.what());
    }
    return std::nullopt;
}

}  // namespace

std::optional<OstrelBytesFound> ReadOstrelBytesFound(std::string_view text) {
    // Declared outside the try block because record and tiles below point into it until the end of
    // the function.
    Value answer;
    try {
        answer = Value::FromJson(text);
    } catch (const engine::FormatException& error) {
        engine::Log::Warning("The OstrelBytes answer is no JSON: " + error.Message());
        return std::nullopt;
    }
    const Value* record = recordIn(answer);
    // A null record and a "tiles" entry of another type both end as a null list, so one test
    // covers them. An empty list is valid and gives a result with no tiles.
    const auto* tiles = record ? (*record)["tiles"].TryAs<Value::List>() : nullptr;
    if (!tiles) {
        engine::Log::Warning("The OstrelBytes answer holds no list of tiles");
        return std::nullopt;
    }
    OstrelBytesFound found;
    found.tiles.reserve(tiles->size());
    for (std::size_t index = 0; index < tiles->size(); ++index) {
        auto tile = readTile((*tiles)[index], index);
        // One bad tile rejects the whole answer. A shortened list would look complete to the
        // provider, which would then delete the cached pictures of the tile that was dropped; with
        // no list at all it leaves the cache alone.
        if (!tile) return std::nullopt;
        found.tiles.push_back(std::move(*tile));
    }
    return found;
}

void OstrelByteTilePredicate::Describe(Type<OstrelByteTilePredicate>& type) {
    type.Named("kvr.core.ostrelBytes.messages.tilePredicates.OstrelByteTilePredicate")
        .Mark(net::TypeHintingAttribute{"hint"})
        .Field("relatedIDs", &OstrelByteTilePredicate::relatedIDs);
}

void AllProductsPredicate::Describe(Type<AllProductsPredicate>& type) {
    // Base brings in relatedIDs, so a derived predicate lists just its own fields.
    type.Named("kvr.core.ostrelBytes.messages.tilePredicates.AllProductsPredicate")
        .Base<OstrelByteTilePredicate>()
        .Field("productIDs", &AllProductsPredicate::productIDs)
        .Field("displayAmount", &AllProductsPredicate::displayAmount);
}

void AnyProductPredicate::Describe(Type<AnyProductPredicate>& type) {
    type.Named("kvr.core.ostrelBytes.messages.tilePredicates.AnyProductPredicate")
        .Base<OstrelByteTilePredicate>()
        .Field("productIDs", &AnyProductPredicate::productIDs)
        .Field("displayAmount", &AnyProductPredicate::displayAmount);
}

void SingleProductPredicate::Describe(Type<SingleProductPredicate>& type) {
    type.Named("kvr.core.ostrelBytes.messages.tilePredicates.SingleProductPredicate")
        .Base<OstrelByteTilePredicate>()
        .Field("productID", &SingleProductPredicate::productID);
}

// The base is initialized before the members, so eventType is passed to it as a copy and moved
// afterwards. The body reads the members because the string parameters have been moved from by
// then.
AnalyticsOstrelByteTile::AnalyticsOstrelByteTile(std::string eventType, std::string displayType, std::string tileID,
                                                 std::optional<std::string> tileName, std::int32_t tilePriority,
                                                 std::int32_t tilePosition)
    : ClientAnalyticsMessage(eventType, Value::Map()),
      EventType(std::move(eventType)),
      DisplayType(std::move(displayType)),
      TileID(std::move(tileID)),
      TileName(std::move(tileName)),
      TilePriority(tilePriority),
      TilePosition(tilePosition) {
    data->Add("eventType", EventType);
    data->Add("displayType", DisplayType);
    data->Add("tileID", TileID);
    data->Add("tileName", Value::Of(TileName));
    data->Add("tilePriority", TilePriority);
    data->Add("tilePosition", TilePosition);
}

}  // namespace kvr::menus
