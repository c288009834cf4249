/*
 * Maps the collection messages and the items inside them to their named fields, prints an item as
 * text, and reads the one flag that decides whether opened products are used up. The quoted names
 * belong to the message format and need not match the members, so renaming a member must leave
 * them alone.
 */
#include "net/collection/collection_messages.h"

#include "core/text/format.h"

namespace kvr::net {

using engine::Type;

void CollectionCount::Describe(Type<CollectionCount>& type) {
    type.Field("archetypeID", &CollectionCount::archetypeID)
        .Field("tradable", &CollectionCount::tradable)
        .Field("nontradable", &CollectionCount::nontradable);
}

void Item::Describe(Type<Item>& type) {
    type.Field("itemID", &Item::ItemID)
        .Field("ownerID", &Item::OwnerID)
        .Field("archetypeID", &Item::ArchetypeID)
        .Field("lockID", &Item::LockID)
        .Field("created", &Item::Created)
        .Field("isTradable", &Item::IsTradable)
        .Field("name", &Item::Name)
        .Field("invoiceID", &Item::InvoiceID)
        .Field("attributes", &Item::Attributes);
}

void CollectionCountFound::Describe(Type<CollectionCountFound>& type) {
    type.Base<NetworkMessageEvent>().Field("collectionCountList", &CollectionCountFound::collectionCountList);
}

void ItemsAddedToCollection::Describe(Type<ItemsAddedToCollection>& type) {
    type.Base<NetworkMessageEvent>().Field("items", &ItemsAddedToCollection::Items);
}

void ItemsRemovedFromCollection::Describe(Type<ItemsRemovedFromCollection>& type) {
    type.Base<NetworkMessageEvent>().Field("items", &ItemsRemovedFromCollection::Items);
}

void ItemsRemovedFromCollectionById::Describe(Type<ItemsRemovedFromCollectionById>& type) {
    // The field is "archCounts" although the member is called Items: it holds counts for each
    // card, not single copies.
    type.Base<NetworkMessageEvent>().Field("archCounts", &ItemsRemovedFromCollectionById::Items);
}

void ProductsOpened::Describe(Type<ProductsOpened>& type) {
    // Unlike the other messages here, this one builds on the notification base, so that base's
    // description is the one to include.
    type.Base<NetworkNotificationMessage>()
        .Field("accountID", &ProductsOpened::AccountID)
        .Field("items", &ProductsOpened::Items)
        .Field("products", &ProductsOpened::Products)
        .Field("additionalData", &ProductsOpened::AdditionalData);
}

std::string Item::ToString() const {
    // The placeholders are numbered by argument, with the type's full name as 0. A field put in
    // the middle shifts the numbers of all that follow it.
    return core::Format(
        "{0}, ItemId: {1}, OwnerId: {2}, ArchetypeId: {3}, LockId: {4}, Created: {5}, IsTradable: {6}, Name: {7}, "
        "InvoiceId: {8}, Attributes: {9}",
        engine::TypeOf<Item>().fullName, ItemID, OwnerID, ArchetypeID, LockID, Created, IsTradable, Name, InvoiceID,
        Attributes);
}

bool ProductsOpenedUtil::GetDecrementItemCount(const ProductsOpened& message) {
    const engine::Value* flag = message.AdditionalData.TryGet("DecrementItemCount");
    // Only a real boolean false gives false. A missing flag gives true, and so does one of another
    // type, such as the text "false"; the type is tested before the value is read.
    return !flag || !flag->Is<bool>() || flag->As<bool>();
}

}  // namespace kvr::net
