#include "boardview/moves/move_commands.h"

#include <algorithm>

#include "boardview/containers/container_view.h"
#include "boardview/paths/path_animator.h"
#include "commands/blocks/groups.h"
#include "core/logging/debug.h"
#include "core/services/finder.h"
#include "engine/base/scope_guard.h"
#include "engine/scene/instantiate.h"
#include "match/entities/entities_provider.h"

namespace kvr::boardview {

using namespace engine;

/// Tells a move that the path copy on its object is gone, so that a copy destroyed in mid-flight, with its scene or
/// by anyone, still counts as arrived and gives its unit's request back.
class PathFlightEnd final : public Component {
public:
    void OnDestroy() override {
        if (const std::function<void()> gone = std::exchange(onGone, nullptr)) gone();
    }

    std::function<void()> onGone;
};

namespace {

/// What one path copy has reported.
struct Flight {
    bool unblocked = false;
    bool ended = false;
};

/// Numbers the moves of units in the order in which the mirror took them, and remembers the number of the last move
/// that carried each unit.
struct MoveOrder {
    std::uint64_t last = 0;
    std::unordered_map<Ref<UnitView>, std::uint64_t> carried;
};

}  // namespace

ZindleMoveCommand::ZindleMoveCommand(MoveContextPtr context)
    : context(context ? std::move(context) : std::make_shared<MoveContext>()),
      poolManager(core::Finder::FindOrThrow<ui::PoolManager>()) {}

std::shared_ptr<ZindleMoveCommand> ZindleMoveCommand::self() {
    return std::static_pointer_cast<ZindleMoveCommand>(shared_from_this());
}

void ZindleMoveCommand::track() {
    ViewManager::TrackMotion(self());
}

void ZindleMoveCommand::AddView(int slot, Ref<UnitView> unit) {
    if (unit) order.insert_or_assign(unit, ++Global<MoveOrder>::Get().last);
    context->AddView(slot, std::move(unit));
    ++context->newSize;
}

void ZindleMoveCommand::dropOvertaken() {
    auto& carried = Global<MoveOrder>::Get().carried;
    for (std::size_t i = context->views.size(); i-- > 0;) {
        const Ref<UnitView> unit = context->views[i];
        const auto own = order.find(unit);
        const auto last = carried.find(unit);
        if (!unit || own == order.end() || last == carried.end() || own->second > last->second) continue;
        if (const auto previous = prevMove) previous->Release(unit);
        Release(unit);
        context->views.erase(context->views.begin() + static_cast<std::ptrdiff_t>(i));
        if (i < context->slots.size()) context->slots.erase(context->slots.begin() + static_cast<std::ptrdiff_t>(i));
        if (context->newSize > 0) --context->newSize;
    }
}

UnitPositionPtr ZindleMoveCommand::takePosition() {
    return poolManager ? poolManager->Positions().Get() : std::make_shared<ui::UnitPosition>();
}

void ZindleMoveCommand::releaseToPool(UnitPositionPtr request) {
    if (poolManager && request) poolManager->Positions().Release(std::move(request));
}

void ZindleMoveCommand::Release(Ref<UnitView> unit) {
    const auto found = positionMap.find(unit);
    if (found == positionMap.end()) return;
    UnitPositionPtr request = found->second;
    positionMap.erase(found);
    if (unit) unit->RemovePosition(request);
    releaseToPool(std::move(request));
}

void ZindleMoveCommand::skip(const Ref<UnitView>& unit) {
    // An introduction's hidden request goes too, or the piece would never show; it shows at its place in the
    // container that took it in, not on top of the others at the container's origin.
    if (const auto previous = prevMove; previous && previous->positionMap.contains(unit)) {
        previous->Release(unit);
        if (const auto holder = unit ? unit->parent.As<ContainerView>() : nullptr;
            holder && holder->GetUnitPositionFor(*unit)) {
            holder->LayoutViews();
        }
    }
    Release(unit);
    ++finishedMoves;
}

void ZindleMoveCommand::letGoUnstarted(const Ref<UnitView>& current) {
    // The move fails; the units it has not set off go to their containers' requests, so that none stays hidden
    // or held where it stood.
    skip(current);
    for (const Ref<UnitView>& unit : context->views) {
        if (!started.contains(unit)) skip(unit);
    }
}

ContainerView& ZindleMoveCommand::need(const Ref<ContainerView>& container, const Ref<UnitView>& current) {
    if (!container) letGoUnstarted(current);
    // Absent or destroyed, it throws `MissingReference`, and the exception ends the command.
    return *container;
}

bool ZindleMoveCommand::mayStart(std::size_t index) {
    need(context->dest);
    const Ref<UnitView>& unit = context->views[index];
    if (unit && started.insert(unit).second) return true;
    ++finishedMoves;
    return false;
}

void ZindleMoveCommand::handOver(UnitView& unit, const core::LocalTransform& target, int slot) {
    ContainerView& dest = need(context->dest, &unit);
    if (const auto own = order.find(&unit); own != order.end()) {
        std::uint64_t& last = Global<MoveOrder>::Get().carried[&unit];
        last = std::max(last, own->second);
    }
    if (const auto previous = prevMove) previous->Release(&unit);
    // A move within one container re-targets its piece, unless the board still shows that piece elsewhere: a move
    // of a nested sequence plays before those of the sequence around it, which brought the piece here in the mirror.
    if (context->start != &dest || unit.parent != &dest) {
        // A view made for an introduction that has not taken it in yet is held by nobody.
        if (unit.parent) {
            ContainerView& holder = holderOf(unit, need(context->start, &unit));
            if (holder.GetUnitPositionFor(unit)) holder.RemoveView(unit);
        }
        dest.AddView(unit, slot);
    }
    dest.UpdatePosition(unit, target, slot);
    if (const auto found = positionMap.find(&unit); found != positionMap.end()) unit.AddPosition(found->second);
}

void ZindleMoveCommand::validateSlots() {
    const int held = need(context->dest).ViewCount();
    // Slots that are missing, all of them or those of the last units, go behind the destination's units.
    for (std::size_t i = context->slots.size(); i < context->views.size(); ++i) {
        context->slots.push_back(held + static_cast<int>(i));
    }
    // A slot that is negative or past the end, as the server may send, means the end, where the destination will
    // take the unit in; so its place is asked for there too. The end is that of the units held or of the entity's
    // children, whichever is further: a child without a view keeps its place. Within one container the slots are
    // places among the units it will hold.
    const bool arriving = context->start != context->dest;
    const int children = context->dest->data ? context->dest->data->Children().Count() : 0;
    int last = arriving ? held : (context->newSize >= 0 ? context->newSize : held) - 1;
    for (int& slot : context->slots) {
        const int end = std::max({last, children - 1, 0});
        if (slot < 0 || slot > end) slot = end;
        if (arriving) ++last;
    }
}

void ZindleMoveCommand::initializePositions() {
    ContainerView& dest = need(context->dest);
    destinations.assign(context->views.size(), core::LocalTransform::IdentityTransform);
    dest.GetPositionsFor(*context, destinations);
    for (std::size_t i = 0; i < context->views.size(); ++i) {
        const Ref<UnitView>& unit = context->views[i];
        if (!unit || positionMap.contains(unit)) continue;
        const UnitPositionPtr request = takePosition();
        request->Init(this, core::LocalTransform::IdentityTransform,
                      dest.ContainerForViewAndSlot(*unit, context->slots[i]), context->MoveLayer, true);
        positionMap.emplace(unit, request);
    }
}

void ZindleMoveCommand::moveItem(const Ref<UnitView>& unit, const core::LocalTransform& target) {
    const auto found = positionMap.find(unit);
    if (!unit || found == positionMap.end() || !found->second) {
        skip(unit);
        return;
    }
    const UnitPositionPtr request = found->second;
    request->Position = core::LocalTransform(unit->transform());
    if (!context->Path) letGoUnstarted(unit);
    // Without a path template this throws, and the exception ends the command.
    const Ref<PathAnimator> copy = Instantiate(context->Path);
    copy->SetName(context->Path->Name() + "_Path_" + context->sequenceName + "_" + unit->Name());
    try {
        copy->InitWithContext(unit, request, target);
    } catch (...) {
        // The move fails; the copy goes, and the units land at their containers' requests.
        Destroy(Ref<Object>(&copy->sceneObject()));
        letGoUnstarted(unit);
        throw;
    }

    const auto command = self();
    const auto flight = std::make_shared<Flight>();
    const auto unblock = [command, flight] {
        if (!std::exchange(flight->unblocked, true)) ++command->finishedMoves;
    };
    // A copy destroyed before it completes, with its scene or by anyone, lands its unit as well.
    const auto land = [command, flight, unblock, unit] {
        if (std::exchange(flight->ended, true)) return;
        unblock();
        --command->flightsInAir;
        command->Release(unit);
    };
    ++flightsInAir;
    copy->OnUnblock = unblock;
    copy->OnComplete = [land, copy] {
        land();
        if (copy) Destroy(Ref<Object>(&copy->sceneObject()));
    };
    copy->sceneObject().AddComponent<PathFlightEnd>()->onGone = land;
    copy->Play();
}

Routine ZindleMoveCommand::waitForStagger() {
    if (context->HasStagger()) co_yield WaitForSeconds{context->GetStagger()};
}

Routine ZindleMoveCommand::waitForMovesToFinish() {
    while (finishedMoves < static_cast<int>(context->views.size())) co_yield NextFrame;
}

ContainerView& ZindleMoveCommand::holderOf(UnitView& unit, ContainerView& start) const {
    if (unit.data && start.ViewForComponent(unit.data) == &unit) return start;
    const auto holder = unit.parent.As<ContainerView>();
    if (!holder) throw InvalidCastException("The parent view of " + unit.Name() + " is not a container view.");
    return *holder;
}

std::string EntitiesMovedGroupCommand::ToString() const {
    return "[EntitiesMovedGroupCommand  " + context->sequenceName + " " + std::to_string(context->views.size()) + "]";
}

Routine EntitiesMovedGroupCommand::execute() {
    track();
    dropOvertaken();
    validateSlots();
    need(context->start).AddPathToContext(*context);
    co_yield need(context->start).OnPrepareToRemoveEntities(context);
    co_yield need(context->dest).OnPrepareToReceiveEntities(context);
    initializePositions();
    for (std::size_t i = 0; i < context->views.size(); ++i) {
        if (!mayStart(i)) continue;
        const Ref<UnitView> unit = context->views[i];
        if (!unit->data) {
            skip(unit);
            continue;
        }
        handOver(*unit, destinations[i], context->slots[i]);
        moveItem(unit, destinations[i]);
        co_yield waitForStagger();
    }
    co_yield need(context->start).OnEntitiesRemoved(context);
    co_yield waitForMovesToFinish();
}

void EntitiesIntroducedGroupCommand::CreateView(const data::EntityPtr& entity) {
    const Ref<ContainerView> dest = context->dest;
    if (!entity || !dest || dest->ViewForComponent(entity)) return;
    // A piece that is on its way here in a move of the same sequence still sits in its start.
    const auto views = core::Finder::TryFind<ViewManager>();
    if (views && views->HasViewFor(entity->EntityID) && views->ViewFor(entity->EntityID).As<UnitView>()) return;
    const Ref<UnitView> view = dest->CreateView(entity);
    if (!view) return;
    const UnitPositionPtr request = takePosition();
    request->Init(this, core::LocalTransform(view->transform()), dest->ContainerForViewAndSlot(*view, -1),
                  context->MoveLayer, false);
    positionMap.insert_or_assign(view, request);
    view->AddPosition(request);
    // The destination will hold the new piece as well; "as many as it holds now" would leave it out.
    context->newSize = (context->newSize < 0 ? dest->ViewCount() : context->newSize) + 1;
    context->views.push_back(view);
}

void EntitiesIntroducedGroupCommand::dropTakenElsewhere() {
    for (std::size_t i = context->views.size(); i-- > 0;) {
        const Ref<UnitView> unit = context->views[i];
        if (!unit || unit->parent == context->dest) continue;
        Release(unit);
        context->views.erase(context->views.begin() + static_cast<std::ptrdiff_t>(i));
        if (i < context->slots.size()) context->slots.erase(context->slots.begin() + static_cast<std::ptrdiff_t>(i));
        if (context->newSize > 0) --context->newSize;
    }
}

Routine EntitiesIntroducedGroupCommand::execute() {
    track();
    dropTakenElsewhere();
    validateSlots();
    if (const auto next = nextMove.lock()) {
        for (std::size_t i = 0; i < context->views.size(); ++i) {
            if (mayStart(i)) need(context->dest).AddView(*context->views[i], context->slots[i]);
        }
        // Units that the following move does not carry stay here and are shown at once, at their places among
        // the pile's; when it carries them all, the pile's own pieces stay where they stand.
        bool leftHere = false;
        for (const Ref<UnitView>& unit : std::vector(context->views)) {
            if (std::ranges::find(next->Context()->views, unit) != next->Context()->views.end()) continue;
            Release(unit);
            leftHere = true;
        }
        if (leftHere) context->dest->LayoutViews();
        co_return;
    }
    context->dest->AddPathToContext(*context);
    destinations.assign(context->views.size(), core::LocalTransform::IdentityTransform);
    co_yield context->dest->OnPrepareToReceiveEntities(context);
    need(context->dest).GetPositionsFor(*context, destinations);
    for (std::size_t i = 0; i < context->views.size(); ++i) {
        if (!mayStart(i)) continue;
        const Ref<UnitView> unit = context->views[i];
        context->dest->AddView(*unit, context->slots[i]);
        context->dest->UpdatePosition(*unit, destinations[i], context->slots[i]);
        if (const auto found = positionMap.find(unit); found != positionMap.end()) found->second->Show = true;
        moveItem(unit, destinations[i]);
        co_yield waitForStagger();
    }
    co_yield waitForMovesToFinish();
}

Routine EntityExplicitMovedCommand::execute() {
    track();
    validateSlots();
    need(context->start).AddPathToContext(*context);
    if (!uPosition) {
        letGoUnstarted(nullptr);
        throw ArgumentNullException("position", "An explicit move needs the request that its units travel to.");
    }
    const core::LocalTransform target = uPosition->Position;
    // The first unit travels on the caller's request; each further one on a copy of its own, since a path writes
    // its unit's request every frame.
    for (const Ref<UnitView>& unit : context->views) {
        if (!unit || positionMap.contains(unit)) continue;
        UnitPositionPtr request = std::exchange(uPosition, nullptr);
        if (!request) {
            request = takePosition();
            const ui::UnitPosition& shared = *positionMap.begin()->second;
            request->Init(this, target, shared.Parent, shared.MoveLayer, shared.Show);
        }
        positionMap.emplace(unit, std::move(request));
    }
    if (uPosition) releaseToPool(std::exchange(uPosition, nullptr));
    for (std::size_t i = 0; i < context->views.size(); ++i) {
        if (!mayStart(i)) continue;
        const Ref<UnitView> unit = context->views[i];
        handOver(*unit, target, context->slots[i]);
        moveItem(unit, target);
    }
    co_yield need(context->start).OnEntitiesRemoved(context);
    co_yield waitForMovesToFinish();
}

PathPreviewMoveCommand::PathPreviewMoveCommand(PathPreviewContext preview)
    : ZindleMoveCommand(nullptr), initData(std::move(preview)) {}

Ref<ContainerView> PathPreviewMoveCommand::findDestination() const {
    const auto entities = core::Finder::FindOrThrow<match::EntitiesProvider>()->Entities();
    const auto views = core::Finder::FindOrThrow<ViewManager>();
    // A path that names no pile fails the preview with the mirror's error, one without a view with the view manager's.
    const data::EntityPtr pile = entities->GetPlaymatPileFromPath(initData.destinationPath);
    if (!pile) throw KeyNotFoundException("No playmat pile at " + initData.destinationPath);
    const Ref<ContainerView> dest = views->ViewFor(pile->EntityID).As<ContainerView>();
    if (!dest) throw InvalidCastException("The view of " + initData.destinationPath + " is not a container view.");
    return dest;
}

data::EntityPtr PathPreviewMoveCommand::findDataSource() const {
    if (initData.dataSource) return initData.dataSource;
    if (!initData.dataSourcePath.empty()) {
        return match::FindPlaymatPile(*core::Finder::FindOrThrow<match::EntitiesProvider>()->Entities(),
                                      initData.dataSourcePath);
    }
    // Without a start view this throws `MissingReference`.
    return initData.startView->data;
}

void PathPreviewMoveCommand::makeCopies(const data::EntityPtr& source) {
    const Ref<ContainerView> start = initData.startView;
    const bool registered = std::exchange(start->register_, false);
    const ScopeGuard restore([&] {
        if (start) start->register_ = registered;
    });
    const int count = source->Children().Count();
    for (const int index : initData.childIndices) {
        if (index < 0 || index >= count) {
            core::Debug::LogError("[PathPreviewMoveCommand] Could not create view! Data for index " +
                                  std::to_string(index) + " is out of range!");
            continue;
        }
        if (const Ref<UnitView> copy = start->CreateView(source->Children()[index])) {
            AddView(static_cast<int>(context->views.size()), copy);
        }
    }
}

void PathPreviewMoveCommand::hideDestinationPieces() {
    const std::vector<Ref<UnitView>> held = context->dest->Views();
    for (std::size_t k = 0; k < held.size(); ++k) {
        if (!held[k]) continue;
        const UnitPositionPtr request = takePosition();
        request->Init(this, core::LocalTransform::IdentityTransform,
                      context->dest->ContainerForViewAndSlot(*held[k], static_cast<int>(k)), MoveLayers::Hidden, false);
        hidingRequests.emplace_back(held[k], request);
        held[k]->AddPosition(request);
    }
}

void PathPreviewMoveCommand::showDestinationPieces() {
    for (auto& [view, request] : std::exchange(hidingRequests, {})) {
        if (view) view->RemovePosition(request);
        releaseToPool(request);
    }
}

Routine PathPreviewMoveCommand::execute() {
    track();
    const Ref<ContainerView> dest = findDestination();
    const data::EntityPtr source = findDataSource();
    // A data source path that names nothing previews nothing.
    if (!source && !initData.dataSourcePath.empty()) co_return;
    if (!source) throw InvalidOperationException("The start view of the preview shows no entity.");
    const Ref<ContainerView> start = initData.startView;
    // Whatever way this ends, the destination's pieces come back and the copies go.
    const ScopeGuard unhide([this] { showDestinationPieces(); });
    const ScopeGuard despawnCopies([this] {
        waitingOnDelay = false;
        for (const Ref<UnitView>& copy : std::exchange(viewsToDespawnAfterDelay, {})) cleanUp(copy);
    });

    context = std::make_shared<MoveContext>();
    makeCopies(source);
    context->start = start;
    context->dest = dest;
    context->sequenceName = initData.sequenceName;
    start->AddPathToContext(*context);

    validateSlots();
    initializePositions();
    std::vector<core::LocalTransform> startPlaces(context->views.size(), core::LocalTransform::IdentityTransform);
    start->GetPositionsFor(*context, startPlaces);
    for (std::size_t i = 0; i < context->views.size(); ++i) {
        const Ref<UnitView>& copy = context->views[i];
        const UnitPositionPtr& request = positionMap[copy];
        request->Position = startPlaces[i];
        request->Parent = start->ContainerForViewAndSlot(*copy, context->slots[i]);
        copy->AddPosition(request);
    }
    if (initData.hidePile) hideDestinationPieces();

    for (std::size_t i = 0; i < context->views.size(); ++i) {
        if (!mayStart(i)) continue;
        const Ref<UnitView> copy = context->views[i];
        const Ref<Transform> parent = context->dest->ContainerForViewAndSlot(*copy, context->slots[i]);
        copy->transform().SetParent(parent, Keep::World);
        copy->parent = context->dest;
        if (const auto found = positionMap.find(copy); found != positionMap.end()) found->second->Parent = parent;
        moveItem(copy, destinations[i]);
        co_yield waitForStagger();
    }
    co_yield waitForMovesToFinish();
    co_yield WaitForSeconds{initData.postDelay};
    waitingOnDelay = false;
    for (const Ref<UnitView>& copy : std::exchange(viewsToDespawnAfterDelay, {})) cleanUp(copy);
    showDestinationPieces();
}

void PathPreviewMoveCommand::Release(Ref<UnitView> unit) {
    if (waitingOnDelay) {
        viewsToDespawnAfterDelay.push_back(std::move(unit));
    } else {
        cleanUp(unit);
    }
}

void PathPreviewMoveCommand::cleanUp(const Ref<UnitView>& copy) {
    ZindleMoveCommand::Release(copy);
    if (!copy) return;
    copy->parent = nullptr;
    copy->poolable().Despawn();
}

Routine WaitForSignals::execute() {
    std::vector<commands::CommandPtr> waits;
    for (const std::string& signal : signals) waits.push_back(commands::AsCommand(view->WaitForSignal(signal)));
    co_yield std::make_shared<commands::ExecuteParallel>([waits] { return waits; });
}

}  // namespace kvr::boardview
