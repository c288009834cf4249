/*
 * Checks what buttons and toggles do with presses, disabling, hiding and navigation. Each test
 * builds its controls from JSON, finds them again by name and then calls them directly or sends
 * them an event. Tints are read after half a second of steps, since they fade to their new value,
 * except where a control must be at rest at once.
 */
#include "engine/assets/scenes.h"
#include "engine/canvas/canvas_group.h"
#include "engine/controls/button.h"
#include "engine/controls/toggle.h"
#include "support/engine_test.h"

namespace kvr::engine {
namespace {

using Selectables = kvr::testing::EngineTest;

template <class T>
Ref<T> named(std::string_view name) {
    // The object found is used unchecked, so the name must exist in the scene.
    return Scenes::Find(name)->GetComponent<T>();
}

TEST_F(Selectables, AButtonTakesLeftClicksOnlyWhileItAndItsGroupsAllow) {
    const auto panel = Build(R"({"RectTransform": {}, "CanvasGroup": {}, "children": [{"name": "Go", "Button": {}}]})");
    const auto button = named<Button>("Go");
    int clicks = 0;
    const Subscription counting = button->onClick.Subscribe([&] { ++clicks; });
    const auto takes = [&](PointerButton which) {
        PointerEventData event{.button = which};
        Events::Send(button->sceneObject(), &IPointerClickHandler::OnPointerClick, event);
        // Sets the count back to 0 for the next call. A click that arrived twice would count as a
        // failure too.
        return std::exchange(clicks, 0) == 1;
    };
    EXPECT_TRUE(takes(PointerButton::Left));
    EXPECT_FALSE(takes(PointerButton::Right));
    button->SetInteractable(false);
    EXPECT_FALSE(takes(PointerButton::Left));
    button->SetInteractable(true);
    panel->GetComponent<CanvasGroup>()->interactable = false;
    EXPECT_FALSE(takes(PointerButton::Left));
}

TEST_F(Selectables, AControlHiddenInMidPressComesBackAtRest) {
    const auto object = Build(R"({"RectTransform": {}, "Image": {}, "Button": {"targetGraphic": "."}})");
    const auto button = object->GetComponent<Button>();
    PointerEventData event;
    button->OnPointerDown(event);
    StepFor(0.5F);
    EXPECT_EQ(button->targetGraphic->tint, button->pressedTint);
    object->SetActive(false);
    // No step lies between hiding and showing, so the tint and scale must be reset by the switch
    // itself and not by a fade.
    object->SetActive(true);
    EXPECT_EQ(button->targetGraphic->tint, Color::White);
    EXPECT_EQ(object->transform().LocalScale(), Vector3(1));
}

TEST_F(Selectables, ADisabledControlFadesOrShowsItsOwnTint) {
    const auto faded = Build(R"({"RectTransform": {}, "Image": {}, "Button": {"targetGraphic": "."}})");
    const auto lit = Build(R"({"RectTransform": {}, "Image": {}, "Button": {"targetGraphic": ".", "disabledAlpha": 1,
        "disabledTint": {"r": 1.5, "g": 1.25, "b": 1, "a": 2}}})");
    for (const auto& object : {faded, lit}) object->GetComponent<Button>()->SetInteractable(false);
    StepFor(0.5F);
    // With nothing set, a disabled control keeps its colour and drops to an alpha of 0.4. The
    // other one shows its own tint in full, and values above 1 must come through without being
    // clamped.
    EXPECT_EQ(faded->GetComponent<Button>()->targetGraphic->tint, Color(1, 1, 1, 0.4F));
    EXPECT_EQ(lit->GetComponent<Button>()->targetGraphic->tint, Color(1.5F, 1.25F, 1, 2));
    lit->GetComponent<Button>()->SetInteractable(true);
    StepFor(0.5F);
    EXPECT_EQ(lit->GetComponent<Button>()->targetGraphic->tint, Color::White);
}

TEST_F(Selectables, NavigationPassesOverDisabledControlsAndWrapsOnRequest) {
    Build(R"({"RectTransform": {}, "children": [
        {"each": [0, 200, 400], "name": "B${number}", "RectTransform": {"anchoredPosition": ["$item", 0]},
         "Button": {"navigation": {"mode": "Horizontal"}}}]})");
    const auto first = named<Button>("B1");
    EXPECT_EQ(first->FindSelectable(MoveDirection::Right), named<Button>("B2"));
    EXPECT_FALSE(first->FindSelectable(MoveDirection::Left));
    first->navigation.wrapAround = true;
    // With nothing further left, the search goes round to the far end: B3 at 400, not the nearer
    // B2 at 200.
    EXPECT_EQ(first->FindSelectable(MoveDirection::Left), named<Button>("B3"));
    named<Button>("B2")->SetInteractable(false);
    EXPECT_EQ(first->FindSelectable(MoveDirection::Right), named<Button>("B3"));
}

TEST_F(Selectables, AGroupKeepsOneToggleOnAndTellsOfTheOldOneFirst) {
    const auto group = Build(R"({"ToggleGroup": {}, "children": [
        {"name": "A", "Toggle": {"group": "..", "isOn": true}}, {"name": "B", "Toggle": {"group": ".."}}]})");
    const auto a = named<Toggle>("A");
    const auto b = named<Toggle>("B");
    std::string log;
    const Subscription hearA = a->onValueChanged.Subscribe([&](bool on) { log += on ? "A" : "a"; });
    const Subscription hearB = b->onValueChanged.Subscribe([&](bool on) { log += on ? "B" : "b"; });
    b->Press();
    b->Press();
    // The first press turns A off before B reports that it is on. The second leaves no trace,
    // because the group does not let its last toggle be switched off.
    EXPECT_EQ(log, "aB");

    b->sceneObject().SetActive(false);
    // A is pressed while B is hidden and still the one that was on. When B comes back it must give
    // way, or the group would have two toggles on.
    a->Press();
    b->sceneObject().SetActive(true);
    EXPECT_TRUE(a->IsOn());
    EXPECT_FALSE(b->IsOn());

    group->GetComponent<ToggleGroup>()->allowSwitchOff = true;
    a->Press();
    EXPECT_FALSE(a->IsOn());
}

}  // namespace
}  // namespace kvr::engine
