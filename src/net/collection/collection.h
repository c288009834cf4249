#pragma once

#include "core/ids/id_kinds.h"
#include "data/containers/read_only_collections.h"
#include "data/providers/data_provider.h"

namespace kvr::net {

/// The owned copies of one card.
struct CardCount {
    std::int64_t Total() const { return std::int64_t{Tradable} + Nontradable; }
    int GetCountByTradable(bool tradable) const { return tradable ? Tradable : Nontradable; }
    void SetCountByTradable(bool tradable, int count) { (tradable ? Tradable : Nontradable) = count; }

    int Tradable = 0;
    int Nontradable = 0;
};

/// A card without copies has no entry.
using CardCountMap = data::ReadOnlyDictionary<core::ArchetypeID, CardCount>;

class ICollectionSource : public virtual core::IVersionedModel, public virtual data::IAsyncData {
public:
    virtual const CardCountMap& CardCounts() const = 0;
};

/// Where views and game code ask what the player owns. Requesting and counting throw without a source.
class Collection final : public data::DataProvider, public data::IAsyncDataOf<CardCountMap> {
public:
    /// Throws when the scene has none.
    static engine::Ref<Collection> Find() { return Get<Collection>(); }

    void SetSource(std::shared_ptr<ICollectionSource> value) { source = std::move(value); }

    bool Initialized() const override { return source && source->Initialized(); }
    std::uint64_t Version() override { return DataProvider::Version() + (source ? source->Version() : 0); }
    void Request() override { required().Request(); }
    CardCountMap Data() const override { return CardCounts(); }

    /// Empty until the source is initialized.
    const CardCountMap& CardCounts() const { return required().Initialized() ? source->CardCounts() : emptyCounts; }
    std::int64_t GetTotalCount(const core::ArchetypeID& card) const { return countOf(card).Total(); }
    int GetTradeableCount(const core::ArchetypeID& card) const { return countOf(card).Tradable; }
    int GetNontradableCount(const core::ArchetypeID& card) const { return countOf(card).Nontradable; }

private:
    ICollectionSource& required() const;
    CardCount countOf(const core::ArchetypeID& card) const;

    std::shared_ptr<ICollectionSource> source;
    CardCountMap emptyCounts;
};

}  // namespace kvr::net
