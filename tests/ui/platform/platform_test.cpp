/*
 * Checks the components that choose a template, value, event or text by platform. The tests run as
 * a phone, some switching to a tablet halfway, and the data names platforms by number: 2 matches
 * the phone, and 1 the tablet, which is also the default. The components differ in how they treat
 * duplicates, empty entries and missing platforms, so a rule seen in one test should not be
 * carried over to another.
 */
#include <gmock/gmock.h>

#include "engine/scene/instantiate.h"
#include "engine/types/type_registry.h"
#include "support/logged.h"
#include "support/ui/ui_test.h"
#include "ui/platform/platform_adjusters.h"
#include "ui/platform/platform_instantiators.h"
#include "ui/platform/platform_util.h"
#include "ui/text/device_texts.h"

namespace kvr::ui {
namespace {

using namespace engine;

class PlatformTest : public testing::UiTest {
public:
    PlatformTest() {
        // The platform is set before anything is built, as several of the components choose during
        // creation.
        RunOn(Phone);
        WriteAsset("wide.json", R"({"name": "Wide", "tag": "Wide", "RectTransform": {"anchor": [0.5, 0.5]}})");
        WriteAsset("narrow.json", R"({"name": "Narrow", "tag": "Narrow", "RectTransform": {}})");
    }

    // Takes the platform table as raw JSON and returns the base type, though the component built
    // is the RectTransform variant.
    Ref<PlatformDependentInstantiator> InstantiatorOf(const std::string& pairs) {
        return Build(R"({"RectTransform": {}, "PlatformDependentRectTransformInstantiator": {"PlatformTemplates": )" +
                     pairs + "}}")
            ->GetComponent<PlatformDependentInstantiator>();
    }
};

TEST_F(PlatformTest, AnInstantiatorTakesTheFirstEntryOfThisPlatformOrElseTheDefaultOne) {
    EXPECT_EQ(InstantiatorOf(R"([[1, ["@wide"]], [2, ["@narrow"]], [2, ["@wide"]]])")->Instantiate()->tag, "Narrow");
    // An empty entry for the current platform counts as an answer: the result is null, and the
    // default entry is not used.
    EXPECT_FALSE(InstantiatorOf(R"([[1, ["@wide"]], [2, {}]])")->Instantiate());
    // Neither the phone nor the default is listed, which is an error and not an empty result.
    EXPECT_THROW(InstantiatorOf(R"([[3, ["@wide"]]])")->Instantiate(), KeyNotFoundException);

    const auto instantiator = InstantiatorOf(R"([[1, ["@wide"]]])");
    const auto first = instantiator->Instantiate();
    // The template is anchored at its middle (0.5), so an upper anchor of 1 shows that the
    // instantiator has changed the anchors.
    EXPECT_EQ(first->rectTransform().AnchorMax(), Vector2(1));
    // A second call returns the existing instance; only DestroyInstance makes room for a new one.
    EXPECT_EQ(instantiator->Instantiate(), first);
    instantiator->DestroyInstance();
    EXPECT_NE(instantiator->Instantiate(), first);
    // The child count is taken after a step, by which time the destroyed instance has left the
    // parent.
    Step();
    EXPECT_EQ(instantiator->transform().ChildCount(), 1);
}

TEST_F(PlatformTest, AnOnDemandTemplatePassesOverEmptyEntries) {
    const auto a = NewObject();
    const auto b = NewObject();
    // The phone's entry is empty, so the tablet's are used, and of those the last one wins, unlike
    // in the instantiator. The extra parentheses keep the commas inside the braces from splitting
    // the macro's arguments.
    EXPECT_EQ((OnDemandPlatformTemplate{{{Tablet, a}, {Tablet, b}, {Phone, {}}}}.GetTemplate()), b);
    EXPECT_EQ((OnDemandPlatformTemplate{{{Tablet, a}, {Phone, b}}}.GetTemplate()), b);
    EXPECT_FALSE(OnDemandPlatformTemplate{}.GetTemplate());
    // One entry for three lookups: only the empty table is reported.
    EXPECT_EQ(testing::Logged::Take("No template found for current or default platform"), 1);
}

TEST_F(PlatformTest, AdjustersApplyThisPlatformsValuesOrElseTheDefaultOnes) {
    const auto object =
        Build(R"({"RectTransform": {}, "Label": {"alignment": "LowerRight"}, "LayoutElement": {"minWidth": 5},
        "VerticalLayoutGroup": {},
        "PlatformDependentTextAdjuster": {"PlatformAdjustments": [[1, {"fontSize": 20}], [2, {"fontSize": 30}]]},
        "PlatformDependentLayoutAdjuster": {"PlatformAdjustments": [[1, {"spacing": 8}]]},
        "PlatformDependentGridLayoutAdjuster": {"PlatformAdjustments": [[2, {}]]},
        "PlatformDependentLayoutElementAdjuster": {"PlatformAdjustments": [[3, {"minWidth": 9}]]}})");
    // The phone's entry sets the size alone, so the alignment given in the JSON must survive. The
    // spacing of 8 comes from the default entry.
    EXPECT_EQ(object->GetComponent<Label>()->fontSize, 30);
    EXPECT_EQ(object->GetComponent<Label>()->alignment, TextAnchor::LowerRight);
    EXPECT_EQ(object->GetComponent<VerticalLayoutGroup>()->spacing, 8);
    // Only platform 3 is listed here, so the value stays at 5 and nothing is thrown.
    EXPECT_EQ(object->GetComponent<LayoutElement>()->minWidth, 5);

    RunOn(Tablet);
    // The copy is adjusted anew when it is created, and so takes the tablet's size.
    EXPECT_EQ(Instantiate(object)->GetComponent<Label>()->fontSize, 20);
}

TEST_F(PlatformTest, EventsAndSwitchesChooseByPlatform) {
    const std::string rename = R"({"call": "text", "on": ".:Label", "with": "fired"})";
    // In turn: the default entry is used when the phone has none; the phone's first entry counts
    // even though it is empty; and with the fallback turned off the default is ignored.
    const std::vector<std::pair<std::string, std::string>> cases{
        {R"({"platformEvents": [[1, )" + rename + "]]}", "fired"},
        {R"({"platformEvents": [[2, []], [2, )" + rename + "]]}", ""},
        {R"({"allowFallbackToDefault": false, "platformEvents": [[1, )" + rename + "]]}", ""}};
    for (const auto& [events, text] : cases) {
        const auto object = Build(R"({"RectTransform": {}, "Label": {}, "PlatformEventsOnCreate": )" + events + "}");
        EXPECT_EQ(object->GetComponent<Label>()->text, text) << events;
    }

    // With disableInstead the match on the phone switches Hidden off. Removed is taken away
    // altogether, which leaves Hidden as the only child.
    const auto object =
        Build(R"({"PlatformDependentToggle": {"Platform": 2, "enabledObject": "Hidden", "disableInstead": true},
        "children": [{"name": "Hidden"}, {"name": "Removed", "RemoveByPlatform": {"removeFrom": ["Linux"]}}]})");
    Step();
    ASSERT_EQ(object->transform().ChildCount(), 1);
    EXPECT_FALSE(object->transform().Child(0).sceneObject().ActiveSelf());
}

TEST_F(PlatformTest, ALabelTakesTheFirstKeyOfThisPlatform) {
    const char* json = R"({"RectTransform": {}, "RichLabel": {},
        "RichTextPlatformLocalizer": {"defaultLocKey": "any", "platformKeys": [[2, "a"], [2, "b"]]}})";
    // Two keys are listed for the phone and the first is taken; the tablet has none and gets the
    // default key.
    EXPECT_EQ(Build(json)->GetComponent<RichLabel>()->text, "a");
    RunOn(Tablet);
    EXPECT_EQ(Build(json)->GetComponent<RichLabel>()->text, "any");
}

/// Marked as the project's, but abstract: nothing can make one.
struct UnfinishedPlatform : IPlatformUtil {
    static void Describe(Type<UnfinishedPlatform>& type) { type.Base<IPlatformUtil>().Mark(PlatformUtilAttribute{}); }
};

// Kept apart from PlatformTest, whose constructor chooses a platform; here the search for one has
// to come up empty.
class ProjectPlatformTest : public testing::UiTest {};

TEST_F(ProjectPlatformTest, AMarkedClassThatCannotBeMadeFailsEveryQuestionAndIsNotPassedOver) {
    using ::testing::HasSubstr;
    using ::testing::ThrowsMessage;
    const auto ask = [] { PlatformUtil::CurrentPlatform(); };
    EXPECT_THAT(ask, ThrowsMessage<InvalidOperationException>(HasSubstr("No IPlatformUtil found in project")));

    Types::Register<UnfinishedPlatform>();
    // Registering the class changes the answer, so the earlier failure was not remembered. Asking
    // twice shows that the new error is repeated too, and does not turn into "none found".
    for (int asked = 0; asked < 2; ++asked) {
        EXPECT_THAT(ask, ThrowsMessage<InvalidOperationException>(
                             HasSubstr("UnfinishedPlatform has no constructor without arguments.")));
    }
}

}  // namespace
}  // namespace kvr::ui
