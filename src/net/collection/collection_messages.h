/*
 * Defines the messages through which the server reports what a player owns, either as counts for
 * each card or as single items. HeskCollectionSource starts from one full list of counts and then
 * applies the additions, removals and opened products to it.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/ids/id_kinds.h"
#include "data/attributes/attribute_sets.h"
#include "net/notifications/game_notification.h"

namespace kvr::net {

struct CollectionCount {
    static void Describe(engine::Type<CollectionCount>& type);

    // Widened before the addition: 2147483647 tradable and 1 nontradable give 2147483648 and do
    // not overflow.
    std::int64_t GetTotalOwned() const { return std::int64_t{tradable} + nontradable; }

    core::ArchetypeID archetypeID;
    int tradable = 0;
    int nontradable = 0;
};

/// One owned copy of a card or product.
struct Item {
    static void Describe(engine::Type<Item>& type);

    std::string ToString() const;

    std::optional<core::ItemID> ItemID;
    std::optional<core::AccountID> OwnerID;
    core::ArchetypeID ArchetypeID;
    std::optional<core::Guid> LockID;
    std::int64_t Created = 0;
    // Decides which of a card's two counts this copy raises or lowers.
    bool IsTradable = false;
    std::optional<std::string> Name;
    std::optional<core::Guid> InvoiceID;
    std::optional<data::ReadOnlyAttributes> Attributes;
};

struct CollectionCountFound : NetworkMessageEvent {
    static void Describe(engine::Type<CollectionCountFound>& type);

    // Full counts and not changes: an entry replaces what is held for its card, and the last one
    // stands if a card is listed twice.
    std::vector<CollectionCount> collectionCountList;
};

struct ItemsAddedToCollection : NetworkMessageEvent {
    static void Describe(engine::Type<ItemsAddedToCollection>& type);

    std::vector<Item> Items;
};

struct ItemsRemovedFromCollection : NetworkMessageEvent {
    static void Describe(engine::Type<ItemsRemovedFromCollection>& type);

    std::vector<Item> Items;
};

struct ItemsRemovedFromCollectionById : NetworkMessageEvent {
    static void Describe(engine::Type<ItemsRemovedFromCollectionById>& type);

    // Amounts to take away, given as positive numbers. The collection source negates them, so a
    // tradable 2 lowers a held 5 to 3.
    std::vector<CollectionCount> Items;
};

/// The `Products` were opened, and held the `Items`.
struct ProductsOpened : NetworkNotificationMessage {
    static void Describe(engine::Type<ProductsOpened>& type);

    std::optional<core::AccountID> AccountID;
    std::vector<Item> Items;
    std::vector<Item> Products;
    // Read by GetDecrementItemCount below, under the key "DecrementItemCount".
    engine::Value::Map AdditionalData;
};

namespace ProductsOpenedUtil {

/// Whether the products are used up, which they are unless the server says otherwise.
bool GetDecrementItemCount(const ProductsOpened& message);

}  // namespace ProductsOpenedUtil
}  // namespace kvr::net
