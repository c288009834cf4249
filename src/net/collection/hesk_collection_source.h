#pragma once

#include "net/collection/collection.h"
#include "net/collection/collection_messages.h"
#include "net/session/session_provider.h"

namespace kvr::net {

/// The game server's card counts: loaded on request, then kept current from its item notices. A count that would go
/// below zero stops there, and is reported to the log and to the server.
class HeskCollectionSource final : public HeskSource, public ICollectionSource {
public:
    explicit HeskCollectionSource(engine::Ref<SessionProvider> sessionProvider);

    void Initialize() override;
    void Request() override { Initialize(); }
    bool Initialized() const override { return initialized; }
    /// A disconnection does not move it.
    std::uint64_t Version() override { return version; }

    /// Throws until the counts have arrived.
    const CardCountMap& CardCounts() const override;
    const CardCountMap& UnsafeCardCounts() const { return view; }

private:
    using Counts = CardCountMap::Source;

    void onDisconnected();
    void onCountFound(CollectionCountFound& message);
    void onItemsAdded(ItemsAddedToCollection& message) { changeItems(message.Items, +1); }
    void onItemsRemoved(ItemsRemovedFromCollection& message) { changeItems(message.Items, -1); }
    void onItemsRemovedById(ItemsRemovedFromCollectionById& message);
    void onProductsOpened(ProductsOpened& message);
    void changeItems(const std::vector<Item>& items, int amount);
    void change(const core::ArchetypeID& card, std::int64_t tradable, std::int64_t nontradable);
    int clamped(const core::ArchetypeID& card, bool tradable, std::int64_t count) const;

    std::shared_ptr<Counts> cardCounts = std::make_shared<Counts>();
    CardCountMap view{cardCounts};
    bool loading = false;
    bool initialized = false;
    std::uint64_t version = 1;
};

}  // namespace kvr::net
