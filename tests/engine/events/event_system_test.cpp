/*
 * Checks that selection, rising events and raycasts hold up when handlers interfere or canvases
 * overlap. SelectionEar turns each select or deselect call into a sign for its callback, so a test
 * can log the order of calls or act from inside one.
 */
#include "engine/events/event_system.h"

#include "engine/events/event_handlers.h"
#include "support/engine_test.h"

namespace kvr::engine {
namespace {

using EventSystemTest = kvr::testing::EngineTest;
using kvr::testing::Logged::Take;

struct SelectionEar : Component, ISelectHandler, IDeselectHandler {
    void OnSelect(BaseEventData&) override { hear("+"); }
    void OnDeselect(BaseEventData&) override { hear("-"); }

    std::function<void(const std::string&)> hear;
};

TEST_F(EventSystemTest, ASelectionOutlastsHandlersThatReselectOrThrow) {
    const auto events = Add<EventSystem>();
    const auto first = Add<SelectionEar>();
    const auto second = Add<SelectionEar>();
    std::string log;
    first->hear = [&](const std::string& sign) {
        log += sign + "first";
        // This runs while a selection is still being made or taken away. The nested request must
        // neither call the handler again nor keep the selection from moving on to second, and the
        // throw below must not stop it either.
        events->SetSelected(first->sceneObject());
        if (sign == "-") throw InvalidOperationException("clinging");
    };
    second->hear = [&](const std::string& sign) { log += sign + "second"; };
    events->SetSelected(first->sceneObject());
    events->SetSelected(second->sceneObject());
    EXPECT_EQ(log, "+first-first+second");
    EXPECT_EQ(events->Selected(), &second->sceneObject());
    EXPECT_EQ(Take("clinging"), 1);
}

TEST_F(EventSystemTest, AnEventRisesToTheNearestEnabledHandlerWhichMayDestroyItself) {
    const auto outer = Add<SelectionEar>();
    const auto inner = SceneObject::Create("Inner", outer->transform())->AddComponent<SelectionEar>();
    inner->SetEnabled(false);
    outer->hear = [&](const std::string&) { DestroyImmediate(outer->sceneObject()); };
    BaseEventData event;
    // Inner is passed over because it is disabled, so the event climbs to outer on the parent
    // object.
    Events::SendUp(inner->sceneObject(), &ISelectHandler::OnSelect, event);
    EXPECT_FALSE(outer);
}

TEST_F(EventSystemTest, HitsComeTopmostFirstAcrossCanvases) {
    Build(R"({"RectTransform": {}, "Canvas": {"sortingOrder": 5}, "children": [
        {"name": "Dialog", "Image": {}}, {"name": "Close", "Image": {}},
        {"name": "Glow", "Image": {"raycastTarget": false}}]})");
    Build(R"({"RectTransform": {}, "Canvas": {}, "children": [{"name": "Table", "Image": {}}]})");
    Step();
    std::vector<RaycastResult> hits;
    EventSystem::RaycastAll({640, 360}, hits);
    std::string names;
    for (const RaycastResult& hit : hits) names += hit.object->Name() + " ";
    // Later siblings lie on top, so Close precedes Dialog. Table comes last although it was built
    // last, as its canvas lacks the sorting order of 5.
    EXPECT_EQ(names, "Close Dialog Table ");
}

}  // namespace
}  // namespace kvr::engine
