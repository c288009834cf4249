#pragma once

#include <memory>
#include <typeindex>

#include "engine/base/event.h"
#include "engine/base/exceptions.h"
#include "engine/base/ordered_map.h"
#include "engine/scene/component.h"
#include "match/selection/selection_node.h"

namespace kvr::match {

class ISelectionNodeFactory;

/// An event about an offer's root, which scene data may wire.
using SelectionRootEvent = engine::Event<SelectionRootPtr>;

/// Holds the one offer that the player may answer (kvr.core.match.selection.Selection): it builds the offer's tree,
/// enters it, tells responders of every node that the walk enters, and closes the offer once it is answered.
///
///     selection->RegisterResponder<IEntityListSelection>(this, &Hints::onEntityList);
class Selection final : public engine::Component {
public:
    static void Describe(engine::Type<Selection>& type);

    Selection();
    ~Selection() override;

    /// The scene's; throws `InvalidOperationException` when it has none.
    static engine::Ref<Selection> Get();

    /// Builds the offer's tree and enters its root; entering may already answer and close the offer. Throws
    /// `InvalidOperationException` while another offer is open; an offer that the factory cannot build stays the
    /// `OfferMessage`, with no offer open.
    void BeginOffer(std::shared_ptr<net::SelectionMessage> offer);
    /// Closes the open offer, if any, and raises `SelectionEnded`.
    void EndOffer();
    /// Closes the open offer, if any, without a word.
    void EndOfferSilently();
    /// Builds the later offers.
    void OverrideFactory(std::shared_ptr<ISelectionNodeFactory> replacement);

    /// Hears every entered node that is a `T`, a class or an interface; a node that is several such types is
    /// delivered once for each, in the order of their first registration.
    template <class T>
    void RegisterResponder(auto... listener) {
        auto* entry = choiceResponders.TryGet(typeid(T));
        if (!entry) entry = &(choiceResponders[typeid(T)] = std::make_shared<RespondersOf<T>>());
        static_cast<RespondersOf<T>&>(**entry).handlers.Add(listener...);
    }
    /// Throws `KeyNotFoundException` when nothing listens for `T`.
    template <class T, class Owner, class Method>
    void UnregisterResponder(Owner* owner, Method method) {
        auto* entry = choiceResponders.TryGet(typeid(T));
        if (!entry) throw engine::KeyNotFoundException("No responders for this type.");
        auto& handlers = static_cast<RespondersOf<T>&>(**entry).handlers;
        handlers.Remove(owner, method);
        if (!handlers.HasListeners()) choiceResponders.erase(typeid(T));
    }

    const SelectionRootPtr& CurrentOffer() const { return currentOffer; }
    const std::shared_ptr<net::SelectionMessage>& OfferMessage() const { return offerMessage; }
    /// The node that the open offer's walk stands on; none without an offer.
    SelectionNodePtr CurrentChoice() const { return currentOffer ? currentOffer->Current() : nullptr; }

    /// Logs each entered node.
    bool Logging = false;
    SelectionRootEvent SelectionBegan;
    SelectionRootEvent SelectionEnded;

private:
    struct Responders {
        virtual ~Responders() = default;
        virtual void Deliver(const SelectionNodePtr& node) const = 0;
    };
    template <class T>
    struct RespondersOf final : Responders {
        void Deliver(const SelectionNodePtr& node) const override {
            if (auto typed = std::dynamic_pointer_cast<T>(node)) handlers.Raise(std::move(typed));
        }
        engine::Event<std::shared_ptr<T>> handlers;
    };

    void announce(SelectionNodePtr node);
    void close(bool raiseEnded);
    void clearPredictions() const;

    std::shared_ptr<net::SelectionMessage> offerMessage;
    SelectionRootPtr currentOffer;
    std::shared_ptr<ISelectionNodeFactory> factory;
    engine::OrderedMap<std::type_index, std::shared_ptr<Responders>> choiceResponders;
};

}  // namespace kvr::match
