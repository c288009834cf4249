#pragma once

#include <optional>
#include <string>
#include <vector>

#include "boardview/views/observers.h"
#include "boardview/views/unit_view.h"
#include "engine/canvas/graphics/rich_label.h"
#include "engine/drawing/camera.h"
#include "engine/maths/ray.h"
#include "engine/picking/collider.h"
#include "engine/scene/rect_transform.h"
#include "input/clicks/click_events.h"
#include "playmat/pointer/click_and_drag.h"

namespace kvr::playmat {

class GrytText;

/// The box of a view that a detail view is attached to.
class GrytColliderView : public engine::Component {
public:
    static void Describe(engine::Type<GrytColliderView>& type);

    void OnStart() override;

    void SetEnabled(bool enabled);
    /// The box's width and height, times its transform's local x scale.
    engine::Vector2 SizeForGryt() const;
    /// The screen point of the box's corner or edge that faces the open part of the screen from the pointer; the
    /// pointer point itself when the view misses the box's plane.
    engine::Vector2 ScreenPointForQuadrant(const engine::Camera& camera, engine::Vector2 pointer, float margin) const;

    engine::Ref<engine::BoxCollider> grytCollider;
};

/// Marks a view that can be shown enlarged, and names its detail content.
class GrytParameters : public engine::Component {
public:
    static void Describe(engine::Type<GrytParameters>& type);

    const engine::Ref<GrytText>& GrytTemplate() const { return grytTemplate; }

    engine::Ref<GrytText> grytTemplate;
};

/// Lets the search for a showable view go on into a view's pooled children.
class GrytOnChildren : public engine::Component {
public:
    static void Describe(engine::Type<GrytOnChildren>& type);
};

/// One text block of a detail view.
class GrytTextView : public engine::Component {
public:
    static void Describe(engine::Type<GrytTextView>& type);

    engine::Ref<engine::RichLabel> Init(const std::string& text, bool initSizeNow);
    /// The container takes the label's rendered height and the margin.
    void InitSize();

    engine::Ref<engine::RectTransform> container;
    engine::Ref<engine::RichLabel> label;
    float margin = 150;
};

/// The detail content of a piece: its text views, laid out once its label has a size.
class GrytText : public boardview::Observer {
public:
    static void Describe(engine::Type<GrytText>& type);

    void DirtyUpdate() override;
    void OnEnable() override;

    const engine::Ref<boardview::EntityView>& EntityView() const { return entityView; }
    const engine::Ref<GrytColliderView>& Colliders() const { return colliders; }
    bool Initializing() const { return initializing; }

    engine::Ref<boardview::EntityView> entityView;
    engine::Ref<GrytColliderView> colliders;
    engine::Ref<engine::RectTransform> container;
    engine::Ref<GrytTextView> tipViewTemplate;
    engine::Ref<engine::SpriteAtlas> inlineIcons;
    std::string mainText;

protected:
    /// Fills `mainText`; an edition's hook.
    virtual bool setText() { return false; }
    virtual void createAdditionalViews() {}
    virtual data::EntityPtr getTipSource() const { return parentData(); }

    std::vector<engine::Ref<GrytTextView>> views;

private:
    engine::Routine layout();

    bool initializing = false;
    /// A layout asked for while inactive, to run once active.
    bool layoutPending = false;
};

/// Shows an enlarged view of the piece under a held finger or a resting mouse, beside the pointer and away from the
/// nearer screen edge, after a delay; it hides when the hold ends.
class GrytInstantiator : public data::DirtyBehaviour {
public:
    static void Describe(engine::Type<GrytInstantiator>& type);

    void OnStart() override;
    void OnEnable() override;
    void OnFrame() override;
    /// The position request goes back to the pool, and an enable takes one again.
    void OnDisable() override;
    void DirtyUpdate() override;

    const engine::Ref<boardview::UnitView>& UnitInstance() const { return unitInstance; }
    const engine::Ref<GrytText>& ActiveGryt() const { return activeGryt; }
    const engine::Ref<boardview::EntityView>& CurrentGrytTarget() const { return currentGrytTarget; }
    const boardview::UnitPositionPtr& PositionRequest() const { return unitPosition; }

    engine::Ref<boardview::UnitView> grytViewTemplate;
    engine::Ref<engine::Transform> container;
    float scale = 1;
    /// A fraction of the screen.
    float margin = 0.25F;
    engine::Vector2 offset{0};
    /// Scaled game seconds.
    float grytDelay = 0;
    bool maintainInitialGrytPosition = false;

protected:
    virtual engine::Routine start();
    virtual data::EntityPtr getGrytEntity() const;
    virtual engine::Ref<boardview::EntityView> getGrytEntityView() const;
    virtual bool isGrytable(const ui::PoolableItem& item) const;
    virtual void instantiateGryt(const engine::Ref<boardview::EntityView>& target);
    virtual void updateCardPosition();
    virtual std::optional<engine::Vector2> getOverrideScreenPoint() const { return std::nullopt; }
    virtual engine::Ref<GrytColliderView> getSourceColliderView() const;
    virtual engine::Ref<GrytColliderView> getActiveGrytColliderView() const;
    /// Another trigger than the pointer's hold, for a subclass.
    virtual bool alternativeInputGryt() const { return false; }

    engine::Ref<boardview::UnitView> unitInstance;
    engine::Ref<ui::PoolManager> pm;
    engine::Ref<data::UpdateManager> um;
    engine::Ref<WuxClickAndDrag> clickAndDrag;
    data::EntityPtr attemptedGrytEntity;
    data::EntityPtr grytTargetRootParent;
    engine::Ref<boardview::EntityView> currentGrytTarget;
    engine::Ref<GrytColliderView> currentSourceCollider;
    engine::Ref<GrytText> activeGryt;
    boardview::UnitPositionPtr unitPosition;
    engine::Plane grytPlane;
    engine::Ref<engine::Camera> camMain;
    engine::Ref<engine::Camera> camContainer;

private:
    engine::Routine startUp();
    void takePosition();
    void resetInstance();
    void showCard(const engine::Ref<boardview::EntityView>& target);
    engine::Routine showAfterDelay(engine::Ref<boardview::EntityView> target);
    void despawnActive();
    engine::Ref<boardview::EntityView> firstShowable(const engine::Ref<ui::PoolableItem>& item) const;
};

/// Raises `onMouseUp`, while it is enabled, when its object is clicked away from the user interface.
class ColliderProxy : public engine::Component {
public:
    static void Describe(engine::Type<ColliderProxy>& type);

    void OnEnable() override;
    void OnDisable() override;

    engine::Event<> onMouseUp;

private:
    void onClicked(input::ClickedEvent& event);
};

/// The sides of the pointer on which the card sits: +1 to the right or above, -1 to the left or below, 0 on it. The
/// point is a fraction of the screen.
engine::Vector2 GrytSides(engine::Vector2 viewportPoint, float margin);

}  // namespace kvr::playmat
