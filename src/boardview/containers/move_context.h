#pragma once

#include <memory>
#include <string>
#include <vector>

#include "boardview/views/unit_view.h"

namespace kvr::boardview {

class ContainerView;
class PathAnimator;

/// Gives the delay between the starts of two units of a move.
class IStaggerGenerator {
public:
    virtual ~IStaggerGenerator() = default;

    /// May give another value at each call.
    virtual float GetStagger() = 0;
    virtual bool HasStagger() = 0;
};

/// One group move: which units go from which container to which, at which slots, and along which path.
class MoveContext final : public IStaggerGenerator {
public:
    MoveContext() = default;
    MoveContext(std::vector<engine::Ref<UnitView>> views, std::vector<int> slots, engine::Ref<ContainerView> start,
                engine::Ref<ContainerView> dest)
        : views(std::move(views)), slots(std::move(slots)), start(std::move(start)), dest(std::move(dest)) {}

    void AddView(int slot, engine::Ref<UnitView> view) {
        slots.push_back(slot);
        views.push_back(std::move(view));
    }
    void SetPath(engine::Ref<PathAnimator> template_, float staggerSeconds) {
        Path = std::move(template_);
        stagger = staggerSeconds;
        staggerGenerator = nullptr;
    }
    void SetPath(engine::Ref<PathAnimator> template_, std::shared_ptr<IStaggerGenerator> generator) {
        Path = std::move(template_);
        staggerGenerator = std::move(generator);
    }

    float GetStagger() override { return staggerGenerator ? staggerGenerator->GetStagger() : stagger; }
    bool HasStagger() override { return staggerGenerator ? staggerGenerator->HasStagger() : stagger > 0; }

    /// The sequence's name followed by the destination's `destinationID`.
    std::string GetKey() const;
    /// Some unit of this context is also in the other's, by identity.
    bool Overlaps(const MoveContext& other) const;

    std::vector<engine::Ref<UnitView>> views;
    /// The number the destination will hold after the move; -1 for the number it holds now.
    int newSize = -1;
    std::vector<int> slots;
    /// None for introduced units.
    engine::Ref<ContainerView> start;
    engine::Ref<ContainerView> dest;
    std::string sequenceName;
    int MoveLayer = MoveLayers::Moving;
    std::shared_ptr<MoveContext> Next;
    std::shared_ptr<IStaggerGenerator> staggerGenerator;
    float stagger = 0;
    /// The path template that every unit travels on, chosen by a path provider.
    engine::Ref<PathAnimator> Path;
};

using MoveContextPtr = std::shared_ptr<MoveContext>;

}  // namespace kvr::boardview
