/*
 * Checks compositions, which are lists of components found by type, and the components themselves.
 * A component belongs to one composition and reaches its siblings through it; shallow clones share
 * the components, while deep clones copy them. Components carry a version that rises with changes,
 * so a reader can tell that something is new without comparing contents, and the tests count it
 * exactly. For signals, live views and iterators over the names are followed through writes too.
 */
#include "data/attributes/core_attributes.h"
#include "data/composition/animation_signal_data.h"
#include "data/composition/attribute_data_component.h"
#include "data/composition/id_component.h"
#include "data/composition/list_data.h"
#include "data/composition/name_data.h"
#include "data/composition/scroll_position_data.h"
#include "data/composition/selected_data.h"
#include "support/engine_test.h"

namespace kvr::data {
namespace {

using ::kvr::testing::Logged::Take;
using std::make_shared;
using ::testing::ElementsAre;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

TEST(DataComposition, FindsComponentsByAnyBaseInOrder) {
    const auto composition =
        DataComposition::Create({make_shared<BasicName>("a"), nullptr, make_shared<BasicName>("b")});
    // The null is logged and skipped without taking a place, so b has index 1.
    EXPECT_EQ(Take("Attempt to add a null component"), 1);
    EXPECT_EQ(composition->GetOne<NameLookup>()->Name(), "a");
    EXPECT_EQ(composition->GetMany<NameLookup>().at(1)->Name(), "b");
    EXPECT_FALSE(composition->Has<ImageLookup>());
    EXPECT_THAT([&] { composition->GetOne<ImageLookup>(); },
                ThrowsMessage<engine::Exception>(StrEq("Could not Get kvr.data.ImageLookup")));
    // GetMany throws as well when nothing matches and does not return an empty list. Has is the
    // way to ask without an exception.
    EXPECT_THROW(composition->GetMany<ImageLookup>(), engine::Exception);
}

TEST(DataComposition, RefusesAComponentOfAnother) {
    const auto name = make_shared<BasicName>("a");
    // Without a composition there are no siblings to search, and even Has throws.
    EXPECT_THROW(name->Has<ImageLookup>(), engine::InvalidOperationException);
    const auto first = DataComposition::Create({name});
    const auto second = DataComposition::Create();
    EXPECT_THROW(second->Add(name), engine::InvalidOperationException);
    // A batch is added item by item: b is in before name is refused, and it stays, hence a count
    // of 1.
    EXPECT_THROW(second->Add({make_shared<BasicName>("b"), name}), engine::InvalidOperationException);
    EXPECT_EQ(second->Count(), 1);
    EXPECT_EQ(name->Composition(), first);
}

TEST(DataComposition, AFoundComponentKeepsItsSiblings) {
    // The composition and its clone are temporaries that are gone after this statement. The
    // component that is left must still keep its sibling within reach.
    const auto name = DataComposition::Create({make_shared<BasicName>("a"), make_shared<ScrollPositionData>(true)})
                          ->ShallowClone()
                          ->GetOne<BasicName>();
    EXPECT_TRUE(name->GetOne<ScrollPositionData>()->ShouldRestoreScroll);
}

TEST(DataComposition, AShallowCloneSharesAndADeepOneCopies) {
    const auto original = DataComposition::Create();
    // Added through a clone of a clone, the component still lands in the original and names that
    // as its composition.
    const auto name = original->ShallowClone()->ShallowClone()->Add(make_shared<BasicName>("a"));
    EXPECT_EQ(name->Composition(), original);
    name->SetName("b");
    original->Add(make_shared<BasicDescription>("old"))->SetDescriptionWithoutLocalization("new");

    const auto copy = original->Clone();
    name->SetName("c");
    EXPECT_EQ(copy->GetOne<BasicName>()->Name(), "b");
    // The copied name starts again at version 1, although the original had been changed to b
    // before the copy was made. The later c does not reach the copy.
    EXPECT_EQ(copy->GetOne<BasicName>()->Version(), 1U);
    EXPECT_EQ(copy->GetOne<BasicDescription>()->Version(), 2U);
    EXPECT_EQ((*copy)[1]->Composition(), copy);
}

TEST(DataComponents, PrintThemselves) {
    const std::pair<DataComponentPtr, std::string> cases[] = {
        {make_shared<BasicName>("Ada"), "BasicName - 'Ada'"},
        {make_shared<BasicDescription>("Plain"), "BasicDescription: Plain ()"},
        {make_shared<BasicDescription>(make_shared<core::LocalizableText>("key")), "BasicDescription: key (key)"},
        {make_shared<ListData<int>>(std::vector{1, 2}), "[ListData: List=int\n1\n2]"},
        {make_shared<ScrollPositionData>(false), "[ScrollPositionData: ShouldRestoreScroll = False]"},
        {make_shared<SelectedData>(nullptr), "[SelectedData: Selected = ]"},
        {make_shared<IDComponent<core::DeckID>>(core::DeckID()),
         "IDComponent[DeckID]: 00000000-0000-0000-0000-000000000000"}};
    // The text is taken from a clone, so a component that loses a field in copying fails here as
    // well.
    for (const auto& [component, text] : cases) EXPECT_EQ(component->Clone()->ToString(), text);
}

TEST(NameData, LocalizesOnceForEachVersion) {
    // Each read of the display text returns the next number, so the name itself tells how often
    // the text was localized.
    struct CountingText : core::LocalizableText {
        std::string DisplayText() const override { return std::to_string(++reads); }
        mutable int reads = 0;
    };
    const auto attribute = CoreAttributes::Name.Factory(make_shared<CountingText>());
    NameData name(attribute);
    EXPECT_EQ(name.Name(), "1");
    // The clone prints 1 and not 2, so it takes the text already read along with it.
    EXPECT_EQ(name.Clone()->ToString(), "NameData - Name: 1");
    name.ClearCache();
    EXPECT_EQ(name.Name(), "2");
    // The change is made on the attribute, not on the name, and the held text is still dropped.
    attribute->SetValue(nullptr);
    EXPECT_EQ(name.Name(), std::nullopt);
    EXPECT_EQ(name.Version(), 3U);
}

TEST(ListData, CountsTheChangesOfItsList) {
    ListData<int> data({1});
    // Equal contents count as a change here, because the list is not compared. Writes through
    // List() are counted too.
    data.SetData({1});
    EXPECT_EQ(data.Version(), 2U);
    data.List().Add(2);
    EXPECT_EQ(data.Version(), 3U);
}

TEST(SelectedData, RaisesForARealChangeAndNotFromAClone) {
    SelectedDataOf<int> selection(1);
    std::vector<int> raised;
    const auto listening = selection.OnSelectionChanged.Subscribe([&](int value) { raised.push_back(value); });
    selection.SetSelected(1);
    selection.SetSelected(2);
    // The clone starts from 2 and changes to 3, but neither the listener nor the version of the
    // original notices.
    std::static_pointer_cast<SelectedDataOf<int>>(selection.Clone())->SetSelected(3);
    EXPECT_THAT(raised, ElementsAre(2));
    EXPECT_EQ(selection.Version(), 2U);
}

TEST(AnimationSignalData, CountsEveryWriteAndFiresATriggerOnce) {
    AnimationSignalData signals;
    // A live view, taken while there are no triggers; it shows the ones set later and empties when
    // they are consumed.
    const auto triggers = signals.PendingTriggers();
    signals.SetTrigger("Flash");
    signals.SetTrigger("Flash");
    signals.SetBool("Open", true);
    signals.SetBool("Lit", false);
    EXPECT_THAT(triggers, ElementsAre("Flash"));
    signals.ConsumeTriggers();
    EXPECT_TRUE(triggers.empty());
    EXPECT_THAT(signals.SetBools(), ElementsAre("Open"));
    // From 1, the four writes and the consuming add one each, including the repeated trigger and
    // the bool set to false, which change no names.
    EXPECT_EQ(signals.Version(), 6U);
}

TEST(AnimationSignalData, AWalkOverItsNamesGoesOnPastWritesThatChangeNothing) {
    AnimationSignalData signals;
    signals.SetBool("Open", true);
    signals.SetTrigger("Flash");
    auto bools = signals.SetBools().begin();
    auto triggers = signals.PendingTriggers().begin();
    // These three writes raise the version but leave the two name lists as they are, so the
    // iterators stay usable.
    signals.SetBool("Open", true);
    signals.SetBool("Lit", false);
    signals.SetTrigger("Flash");
    EXPECT_EQ(*bools, "Open");
    EXPECT_EQ(*triggers, "Flash");

    signals.ConsumeTriggers();
    auto none = signals.PendingTriggers().begin();
    // Consuming when nothing is pending removes nothing and leaves the new iterator valid. The
    // older one was ended by the consuming before it, and throws when read.
    signals.ConsumeTriggers();
    EXPECT_TRUE(none == signals.PendingTriggers().end());
    EXPECT_THROW(*triggers, engine::InvalidOperationException);
    signals.SetBool("Lit", true);
    EXPECT_THROW(*bools, engine::InvalidOperationException);
    // Eight calls on top of the starting 1: three SetBool and two SetTrigger with their repeats,
    // two ConsumeTriggers, and the final SetBool.
    EXPECT_EQ(signals.Version(), 9U);
}

TEST(AnimationSignalData, ACloneSharesItsSignalsAndItsTextNamesTheParametersThatAreTrue) {
    AnimationSignalData signals;
    EXPECT_EQ(signals.ToString(), "AnimationSignalData: ");
    signals.SetBool("Open", true);
    EXPECT_EQ(signals.ToString(), "AnimationSignalData: Open");

    const auto clone = std::static_pointer_cast<AnimationSignalData>(signals.Clone());
    clone->SetTrigger("Flash");
    // Written on the original after cloning, and seen by the clone; the trigger went the other
    // way.
    signals.SetBool("Lit", true);
    EXPECT_THAT(signals.PendingTriggers(), ElementsAre("Flash"));
    EXPECT_THAT(clone->SetBools(), ::testing::UnorderedElementsAre("Open", "Lit"));
    // The names come in no fixed order, so both are accepted. The pending trigger Flash is not in
    // the text.
    EXPECT_THAT(clone->ToString(),
                ::testing::AnyOf("AnimationSignalData: Open, Lit", "AnimationSignalData: Lit, Open"));
    clone->ConsumeTriggers();
    EXPECT_TRUE(signals.PendingTriggers().empty());
}

}  // namespace
}  // namespace kvr::data
