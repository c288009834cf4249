/*
 * Shows an enlarged card for the piece the player holds and fills it with that piece's detail
 * content. Each frame GrytInstantiator turns the held entity into a showable view, starts a delay
 * for it, then shows the pooled card and spawns the content named by the view's GrytParameters.
 * GrytText lays out its content and writes the resulting size into the content's collider, which
 * the placing code reads back to set the card beside the pointer. OnFrame, showCard and
 * showAfterDelay share the state of the hold: attemptedGrytEntity, grytTargetRootParent and
 * currentGrytTarget.
 */
#include "playmat/views/detail_views.h"

#include <cmath>
#include <utility>

#include "core/events/event_dispatcher.h"
#include "core/services/finder.h"
#include "engine/device/screen.h"
#include "engine/events/event_system.h"
#include "engine/input/input.h"
#include "engine/time/time.h"
#include "input/base/event_system_extensions.h"
#include "ui/pools/pool_manager.h"

namespace kvr::playmat {

using namespace engine;
using boardview::EntityView;
using boardview::UnitView;

namespace {

/// Rounds half to even, so that exactly 0.5 gives 0.
float roundHalfEven(float value) {
    // Relies on the default floating-point rounding mode: 0.5 gives 0 and 0.51 gives 1.
    return std::nearbyint(value);
}

bool inMiddleBand(float value, float margin) {
    // Both ends are excluded. With margin 0.25 a value of exactly 0.25 is neither in the middle
    // nor, by the callers' strict tests, at the edge, and the axis then gets no side.
    return margin < value && value < 1 - margin;
}

Vector2 screenSize() {
    // At least one pixel each way, because callers divide by this size.
    return {static_cast<float>(std::max(Screen::Width(), 1)), static_cast<float>(std::max(Screen::Height(), 1))};
}

}  // namespace

// With margin 0.25, a pointer at (0.1, 0.5) gives (1, 0), so the card sits to its right, and one
// at (0.5, 0.9) gives (0, -1), so the card hangs centred below it.
Vector2 GrytSides(Vector2 viewport, float margin) {
    float hx = 0;
    if (viewport.x < margin) {
        hx = 1;
    } else if (viewport.x > 1 - margin) {
        hx = -1;
    } else if (inMiddleBand(viewport.y, margin)) {
        // Away from all the edges the card goes to the side with more room: x 0.4 rounds to 0 and
        // gives 1, x 0.6 rounds to 1 and gives -1.
        hx = (1 - roundHalfEven(viewport.x)) * 2 - 1;
    }
    float hy = 0;
    if (viewport.y < margin) {
        hy = 1;
    } else if (viewport.y > 1 - margin) {
        hy = -1;
    }
    return {hx, hy};
}

// The box a detail view hangs on

void GrytColliderView::Describe(Type<GrytColliderView>& type) {
    type.Base<Component>().Field("grytCollider", &GrytColliderView::grytCollider);
}

void GrytColliderView::OnStart() {
    // A collider wired in the scene wins over the one on the same object.
    if (!grytCollider) grytCollider = GetComponent<BoxCollider>();
}

void GrytColliderView::SetEnabled(bool enabled) {
    if (grytCollider) grytCollider->SetEnabled(enabled);
}

Vector2 GrytColliderView::SizeForGryt() const {
    if (!grytCollider) return Vector2(0);
    // The x scale serves for both sides: a box of 2 by 3 with local scale (0.5, 0.8) counts as 1
    // by 1.5.
    const float factor = grytCollider->transform().LocalScale().x;
    return Vector2(grytCollider->size.x, grytCollider->size.y) * factor;
}

Vector2 GrytColliderView::ScreenPointForQuadrant(const Camera& camera, Vector2 pointer, float margin) const {
    if (!grytCollider) return pointer;
    const Transform& box = grytCollider->transform();
    const Plane plane(box.Up(), box.Position());
    // The point is thrown to the far side of the screen with the same bands as GrytSides, so that
    // the box's edge and the card's side agree. With margin 0.25, a pointer at (0.9, 0.5) turns
    // into (0, 0.5), and the closest point of the box is then on its left, where GrytSides gives
    // -1.
    Vector2 viewport = pointer / screenSize();
    if (viewport.x > 1 - margin) {
        viewport.x = 0;
    } else if (viewport.x < margin) {
        viewport.x = 1;
    } else if (inMiddleBand(viewport.y, margin)) {
        viewport.x = 1 - roundHalfEven(viewport.x);
    }
    if (viewport.y > 1 - margin) {
        viewport.y = 0;
    } else if (viewport.y < margin) {
        viewport.y = 1;
    }
    const Ray ray = camera.ViewportPointToRay(viewport);
    float enter = 0;
    // A ray that runs along the plane or meets it behind its origin has no usable hit.
    if (!plane.Raycast(ray, enter) || enter <= 0) return pointer;
    const Vector3 closest = grytCollider->WorldBounds().ClosestPoint(ray.GetPoint(enter));
    return Vector2(camera.WorldToScreenPoint(closest));
}

void GrytParameters::Describe(Type<GrytParameters>& type) {
    type.Base<Component>().Field("grytTemplate", &GrytParameters::grytTemplate);
}

void GrytOnChildren::Describe(Type<GrytOnChildren>& type) {
    type.Base<Component>();
}

// The content

void GrytTextView::Describe(Type<GrytTextView>& type) {
    type.Base<Component>()
        .Field("container", &GrytTextView::container)
        .Field("label", &GrytTextView::label)
        .Field("margin", &GrytTextView::margin);
}

Ref<RichLabel> GrytTextView::Init(const std::string& text, bool initSizeNow) {
    if (label) label->SetText(text);
    if (initSizeNow) InitSize();
    return label;
}

void GrytTextView::InitSize() {
    if (!container || !label) return;
    // The width stays as it is. A label 80 high with margin 150 gives a height of 230, so the
    // label must have its rendered size before this runs.
    container->SetSizeDelta({container->SizeDelta().x, label->RenderedSize().y + margin});
}

void GrytText::Describe(Type<GrytText>& type) {
    type.Base<boardview::Observer>()
        .Field("entityView", &GrytText::entityView)
        .Field("colliders", &GrytText::colliders)
        .Field("container", &GrytText::container)
        .Field("tipViewTemplate", &GrytText::tipViewTemplate)
        .Field("inlineIcons", &GrytText::inlineIcons)
        .Field("mainText", &GrytText::mainText);
}

void GrytText::DirtyUpdate() {
    // No routine starts on an inactive object: content spawned into a card that has hidden again lays out once shown.
    if (!sceneObject().ActiveInHierarchy()) {
        layoutPending = true;
        return;
    }
    StartRoutine(layout());
}

void GrytText::OnEnable() {
    if (std::exchange(layoutPending, false)) StartRoutine(layout());
}

// Runs one layout at a time, with `initializing` as the lock: a second request waits here until
// the first has finished. Every way out must clear the flag, or all later layouts would wait
// forever.
Routine GrytText::layout() {
    while (initializing) co_yield NextFrame;
    initializing = true;
    if (!parentData()) {
        initializing = false;
        co_return;
    }
    setText();
    Vector2 size(container ? container->SizeDelta().x : 0, 0);
    const Ref<ui::PoolableItem> item = GetPoolable();
    // Views spawned by an earlier layout go back first, so repeated layouts don't pile up.
    if (item) item->DespawnChildren();
    Ref<GrytTextView> tip;
    if (tipViewTemplate) {
        ui::PoolManager& pools = item ? item->Manager() : *core::Finder::FindOrThrow<ui::PoolManager>();
        tip = pools.Spawn(tipViewTemplate, item, container);
    }
    if (tip) {
        views.push_back(tip);
        // Sizing is put off until the label has been rendered, since InitSize reads the rendered
        // height.
        const Ref<RichLabel> label = tip->Init(mainText, false);
        // A label with no character to show never takes a size, and would hold every later layout.
        while (label && !mainText.empty() && label->CharacterCount() > 0 && label->RenderedSize() == Vector2(0)) {
            co_yield NextFrame;
        }
        tip->InitSize();
        if (tip->container) {
            tip->container->SetAnchoredPosition({0, 0});
            size.y += tip->container->SizeDelta().y;
        }
        if (inlineIcons && tip->label) tip->label->icons = inlineIcons;
    }
    // The hook runs while `views` still holds the tip; the list is emptied below. The size is a
    // local of this routine, so views added by the hook don't enlarge it.
    createAdditionalViews();
    if (container) container->SetSizeDelta(size);
    // SizeForGryt reads this size when the card is placed, so the card's distance from the pointer
    // follows the length of the text.
    if (colliders && colliders->grytCollider) colliders->grytCollider->size = {size.x, size.y, 1};
    views.clear();
    initializing = false;
}

// The instantiator

void GrytInstantiator::Describe(Type<GrytInstantiator>& type) {
    type.Base<data::DirtyBehaviour>()
        .Field("grytViewTemplate", &GrytInstantiator::grytViewTemplate)
        .Field("container", &GrytInstantiator::container)
        .Field("scale", &GrytInstantiator::scale)
        .Field("margin", &GrytInstantiator::margin)
        .Field("offset", &GrytInstantiator::offset)
        .Field("grytDelay", &GrytInstantiator::grytDelay)
        .Field("maintainInitialGrytPosition", &GrytInstantiator::maintainInitialGrytPosition);
}

void GrytInstantiator::OnStart() {
    StartRoutine(startUp());
}

// The order matters: taking a position needs the pool manager, and resetInstance adds that
// position to the card it spawns.
Routine GrytInstantiator::startUp() {
    camMain = Camera::Main();
    core::Finder::FindOrThrow(um);
    core::Finder::FindOrThrow(clickAndDrag);
    core::Finder::FindOrThrow(pm);
    takePosition();
    grytPlane = Plane();
    camContainer = container ? container->sceneObject().GetComponentInParent<Camera>() : nullptr;
    if (!camContainer) camContainer = camMain;
    resetInstance();
    co_yield start();
}

Routine GrytInstantiator::start() {
    co_yield NextFrame;
}

void GrytInstantiator::resetInstance() {
    if (unitInstance) {
        // The request is detached before the old card returns to the pool, because the new card
        // takes the same request.
        unitInstance->RemovePosition(unitPosition);
        if (const auto item = unitInstance->GetComponent<ui::PoolableItem>()) item->Despawn();
    }
    unitInstance = nullptr;
    if (!grytViewTemplate) return;
    unitInstance = pm->Spawn(grytViewTemplate, nullptr, container);
    unitInstance->Init(nullptr, nullptr);
    unitInstance->AddPosition(unitPosition);
}

void GrytInstantiator::takePosition() {
    unitPosition = pm->Positions().Get();
    // An all-zero rotation would collapse the card; the card keeps the container's turn instead.
    unitPosition->Init(this, core::LocalTransform(Vector3(0), Vector3(scale), Quaternion()), container,
                       boardview::MoveLayers::Gryt, false);
}

void GrytInstantiator::OnEnable() {
    // Before the start there is nothing to take back; the start takes the first request.
    if (!pm || unitPosition) return;
    takePosition();
    if (!unitInstance) return;
    unitInstance->AddPosition(unitPosition);
    unitInstance->UpdatePosition(unitPosition);
}

void GrytInstantiator::OnDisable() {
    // The enlarged view lets go of the request first, so that no other view comes to share it.
    // When the whole scene goes the view goes with it, and its update manager may have gone first.
    if (unitInstance && unitPosition && core::Finder::TryFind<data::UpdateManager>()) {
        unitInstance->RemovePosition(unitPosition);
    }
    if (pm && unitPosition) pm->Positions().Release(unitPosition);
    unitPosition = nullptr;
}

data::EntityPtr GrytInstantiator::getGrytEntity() const {
    return clickAndDrag ? clickAndDrag->TapAndHolding() : nullptr;
}

Ref<EntityView> GrytInstantiator::getGrytEntityView() const {
    return clickAndDrag ? clickAndDrag->TapAndHoldView() : nullptr;
}

bool GrytInstantiator::isGrytable(const ui::PoolableItem& item) const {
    return static_cast<bool>(item.GetComponent<GrytParameters>());
}

Ref<EntityView> GrytInstantiator::firstShowable(const Ref<ui::PoolableItem>& item) const {
    if (!item) return nullptr;
    // A marked item ends the search even if it has no EntityView; its children are not tried then.
    if (isGrytable(*item)) return item->GetComponent<EntityView>();
    // Without GrytOnChildren the search stops at this item, however many children it has.
    if (!item->HasChildren() || !item->GetComponent<GrytOnChildren>()) return nullptr;
    // Depth first over the items spawned under it, wherever they hang in the transform tree.
    for (const Ref<ui::PoolableItem>& child : item->Children()) {
        if (const Ref<EntityView> found = firstShowable(child)) return found;
    }
    return nullptr;
}

void GrytInstantiator::OnFrame() {
    if (!camMain || !clickAndDrag) return;
    grytPlane = Plane(camMain->transform().Forward(), container ? container->Position() : Vector3(0));
    Ref<EntityView> target;
    const data::EntityPtr held = getGrytEntity();
    const std::string moduleType = input::GetCurrentModuleType(EventSystem::Current());
    const bool zoom = clickAndDrag->CurrentGesture() == WuxClickAndDrag::Gesture::TapAndHold && held &&
                      (moduleType.empty() || moduleType == "MouseOrTouch");
    if (zoom || alternativeInputGryt()) {
        // The search runs once for a newly held entity, not every frame. Later frames take the
        // target from currentGrytTarget as long as the entity is the one that target was found
        // for; a piece with nothing to show leaves the target null without a new search.
        if (held != attemptedGrytEntity) {
            attemptedGrytEntity = held;
            const Ref<EntityView> view = getGrytEntityView();
            target = firstShowable(view ? view->GetComponent<ui::PoolableItem>() : nullptr);
        } else if (held == grytTargetRootParent) {
            target = currentGrytTarget;
        }
    }
    showCard(target);
    // Marked again each frame of the hold, so that DirtyUpdate keeps the card with a moving
    // pointer.
    if (target && um) um->MarkDirty(*this);
}

void GrytInstantiator::showCard(const Ref<EntityView>& target) {
    const bool shown = unitInstance && unitInstance->sceneObject().ActiveSelf();
    // Acts only when the wish to show and the card's visible state differ; a card that is already
    // up for a target is left alone.
    if (unitInstance && static_cast<bool>(target) != shown) {
        despawnActive();
        if (target) {
            // A delay is already running. If the hold moves from piece A to piece B meanwhile, B
            // is refused here; in the next frame B differs from grytTargetRootParent, so the
            // target falls to null and currentGrytTarget is cleared. A's routine then drops out,
            // and B is searched for afresh.
            if (currentGrytTarget) return;
            currentGrytTarget = target;
            // Keeps the held entity rather than the target's own, since firstShowable may have
            // found the target among the held view's children.
            grytTargetRootParent = attemptedGrytEntity;
            StartRoutine(showAfterDelay(target));
            return;
        }
        attemptedGrytEntity = nullptr;
        grytTargetRootParent = nullptr;
        if (unitPosition && unitPosition->Show) {
            unitPosition->Show = false;
            unitInstance->UpdatePosition(unitPosition);
        }
    } else if (target) {
        return;
    }
    // Reached only without a target. Clearing currentGrytTarget is what stops a running delay, and
    // clearing the collider makes the next hold look up its own.
    currentGrytTarget = nullptr;
    currentSourceCollider = nullptr;
}

Routine GrytInstantiator::showAfterDelay(Ref<EntityView> target) {
    const float showTime = Time::Now() + grytDelay;
    while (Time::Now() < showTime) {
        if (currentGrytTarget != target) {
            // Without this, a new hold on the same piece would equal the last attempt, and OnFrame
            // would not search for it again.
            attemptedGrytEntity = nullptr;
            co_return;
        }
        Time::WakeAt(showTime);
        co_yield NextFrame;
    }
    // A release in the frame the delay ends still shows the card; the next frame hides it and forgets the hold,
    // so that a new hold on the same piece shows it again.
    if (!unitInstance || !unitPosition) co_return;
    unitPosition->Show = true;
    unitInstance->UpdatePosition(unitPosition);
    co_yield NextFrame;
    // Hidden again in the frame between, the card still takes its content; the next hold replaces it.
    if (unitInstance) instantiateGryt(target);
}

void GrytInstantiator::despawnActive() {
    if (!activeGryt) return;
    if (const auto item = activeGryt->GetComponent<ui::PoolableItem>()) item->Despawn();
    activeGryt = nullptr;
}

void GrytInstantiator::instantiateGryt(const Ref<EntityView>& target) {
    const auto parameters = target ? target->GetComponent<GrytParameters>() : nullptr;
    // A view without a template leaves the card as it is; old content is despawned only once there
    // is something to replace it. The caller has checked unitInstance.
    if (!parameters || !parameters->GrytTemplate()) return;
    despawnActive();
    const auto item = unitInstance->GetComponent<ui::PoolableItem>();
    activeGryt = pm->Spawn(parameters->GrytTemplate(), item, unitInstance->transform());
    // The content shows the target's data, with the card passed along as its unit view.
    if (activeGryt && activeGryt->EntityView()) activeGryt->EntityView()->Init(target->data, unitInstance);
    if (um) um->MarkDirty(*this);
}

void GrytInstantiator::DirtyUpdate() {
    if (maintainInitialGrytPosition && activeGryt) return;
    updateCardPosition();
}

Ref<GrytColliderView> GrytInstantiator::getSourceColliderView() const {
    const Ref<EntityView> view = getGrytEntityView();
    return view ? view->GetComponent<GrytColliderView>() : nullptr;
}

Ref<GrytColliderView> GrytInstantiator::getActiveGrytColliderView() const {
    return activeGryt ? activeGryt->Colliders() : nullptr;
}

void GrytInstantiator::updateCardPosition() {
    if (!activeGryt || !unitInstance || !camContainer) return;
    std::optional<Vector2> point = getOverrideScreenPoint();
    if (!point) {
        // With no override point and no held view the card stays where it was.
        if (!getGrytEntityView()) return;
        const auto touches = Input::Touches();
        point = touches.empty() ? Input::MousePosition() : touches.front().position;
    }
    Vector2 p = *point;
    // The pointer is kept apart because p may move to the edge of the source's box: the side is
    // judged by the pointer, the place by p.
    const Vector2 pointer = p;
    if (!currentSourceCollider) currentSourceCollider = getSourceColliderView();
    if (currentSourceCollider && camMain) p = currentSourceCollider->ScreenPointForQuadrant(*camMain, p, margin);
    const Vector2 viewport = pointer / screenSize();
    Vector2 half(0);
    Vector2 sides = viewport;
    if (const Ref<GrytColliderView> content = getActiveGrytColliderView()) {
        half = content->SizeForGryt() * 0.5F;
        sides = GrytSides(viewport, margin);
    }
    const float depth = container ? container->Position().z : 0;
    const Vector3 world = camContainer->ScreenToWorldPoint({p.x, p.y, depth});
    const Vector3 local = container ? container->InverseTransformPoint(world) : world;
    // Half the content's size is added so that a card centred on its position clears the point by
    // the scaled offset. With local.x 3, side 1, scale 2, half 1.5 and offset 0.25, x is 3 + 2 *
    // 1.75 = 6.5, and the card's near edge lies at 3.5.
    unitPosition->Position.position = {local.x + sides.x * scale * (half.x + offset.x),
                                       local.y + sides.y * scale * (half.y + offset.y), local.z};
    unitInstance->UpdatePosition(unitPosition);
}

void ColliderProxy::Describe(Type<ColliderProxy>& type) {
    type.Base<Component>().Field("onMouseUp", &ColliderProxy::onMouseUp);
}

void ColliderProxy::OnEnable() {
    // OnDisable must remove the same transform, object and method that are added here.
    core::EventExtensions::AddListener<input::ClickedEvent>(Ref<Transform>(transform()), this,
                                                            &ColliderProxy::onClicked);
}

void ColliderProxy::OnDisable() {
    core::EventExtensions::RemoveListener<input::ClickedEvent>(Ref<Transform>(transform()), this,
                                                               &ColliderProxy::onClicked);
}

void ColliderProxy::onClicked(input::ClickedEvent& /*event*/) {
    const Ref<EventSystem> system = EventSystem::Current();
    // A click over the user interface is dropped; with no current event system every click goes
    // through.
    if (system && system->IsPointerOverSceneObject(PointerIndex::Get())) return;
    onMouseUp.Raise();
}

}  // namespace kvr::playmat
