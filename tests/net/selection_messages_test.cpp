/*
 * Covers both directions of a player's choice: offers are read from JSON, and answers are built
 * from them and written out. An answer repeats the game and counter of its offer, so the tests
 * build answers from an offer that was itself read from text. Offers carry target steps and
 * answers carry target responses, both lists of mixed classes told apart by a "name" member. The
 * remaining tests pin down defaults, lookups by entity, the conversion of preferences, equality of
 * responses and log texts.
 */
#include "net/selection/selection_messages.h"
#include "engine/base/exceptions.h"
#include "net/json/json.h"
#include "net/json/type_scan.h"
#include "net/selection/selection_answers.h"
#include "support/core/thrown.h"
#include "support/net/session_test.h"

namespace kvr::net {
namespace {

using namespace kvr::testing;
using core::EntityID;

class SelectionMessages : public EngineTest {
protected:
    SelectionMessages() {
        RegisterNetTypes();
        ReflectionTypeInitializer::Initialize();
    }

    template <class T>
    static std::shared_ptr<T> read(const std::string& name, const std::string& value) {
        // Gives an empty pointer when the object is no T, which is why several tests assert the
        // result before using it.
        return JSON::Deserialize(Envelope(name, value)).As<T>();
    }

    // Builds the id that the marker with the same number stands for, so entity(1) equals #1 in the
    // JSON.
    static EntityID entity(int number) { return EntityID(GuidText(number)); }
};

// Has no braces, so that a row can put its own members behind it. Game 9 and counter 4 come back
// in the expected answers further down.
const std::string Common = R"("gameID":#9,"counter":4,"prompt":{"id":"pick"},"offerLength":20)";
// Its selected is false because true is what a missing member becomes, so a value lost on the way
// would show. The log test uses the same step.
const std::string ListStep =
    R"({"selected":false,"accountID":#3,"validTargets":[#2],"numberToSelect":-1,"forced":true,)"
    R"("minimumToSelect":-1,"hintTargetMap":{"Strong":[#2]},"name":"EntityListTargetInformation"})";

TEST_F(SelectionMessages, EachOfferIsReadAsItsClassAndWrittenBackAsItCame) {
    // The targetMap has a different shape in different offers: an object keyed by entity in the
    // first and third, an array of rows in the second. In a target step the name comes last, so
    // its class is known only after the other members have been passed, and writing must put it
    // last again. An optimalPlayMap is an array of pairs and not an object.
    const struct {
        std::string name;
        std::string value;
    } rows[] = {
        {"SelectionWithTargetsRequired",
         "{" + Common + R"(,"targetMap":{#1:[)" + ListStep + R"(]},"optimalPlayMap":[[#1,"Super"]],"forced":true,)" +
             R"("targetType":"Play","ignoreFirst":false,"selectionParams":{"a":[1,"b"]},"sourceID":#1})"},
        {"SelectionWithTargetsAndActionsRequired",
         "{" + Common + R"(,"targetMap":[{"entityID":#1,"selectableAction":{"gameID":#9,"actionID":#5},)" +
             R"("targetInfoLst":[{"selected":true,"forced":true,"min":0,"max":3,"name":"XTargetInformation"}]}],)" +
             R"("optimalPlayMap":[],"forced":false,"selectionParams":{"StackEmpty":true}})"},
        {"MultipleSelectionWithTargetsRequired",
         "{" + Common + R"(,"forcedTargets":[#1],"targetMap":{#1:{"targets":[{"entity":#2,"noDupe":true,)" +
             R"("pickFirst":false,"name":"TargetInfo"}],"numberToSelect":-1,"mustBeSelectedAlone":false}},)" +
             R"("forced":false})"},
        {"MulliganChoiceRequired", "{" + Common + "}"},
        {"CustomChoiceRequired",
         "{" + Common + R"(,"sortType":"none","buttons":[{"id":"yes"},{"id":"no"}],"sourceEntity":#1,"kind":"k"})"},
        {"ArchetypeCustomChoiceRequired",
         "{" + Common + R"(,"buttons":[[{"name":10000,"value":#1,"originalValue":#1}]],"selectionParams":{}})"},
        {"CustomChoiceWithTargetsRequired",
         "{" + Common + R"(,"forced":true,"ignoreFirst":true,"choices":[{"entityID":#2,"children":[]}],)" +
             R"("choiceTargets":[[]],"optimalChoices":["Optimal"],"selectionParams":{}})"},
        {"IntChoiceRequired", "{" + Common + R"(,"amount":5,"min":1,"kind":"k","forced":false})"},
        {"SelectionFinished", R"({"gameID":#9})"},
    };
    for (const auto& row : rows) ExpectKeptAsItsClass(row.name, row.value);
}

TEST_F(SelectionMessages, WhatIsLeftOutIsAskedAndForced) {
    const auto offer = read<SelectionWithTargetsRequired>(
        "SelectionWithTargetsRequired",
        R"({"counter":2,"targetMap":{#1:[{"name":"XTargetInformation"},{"overrideKind":"Dial","name":"XTargetInformation"}]}})");
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->GetCounter(), 2);
    const TargetInformations& steps = offer->TargetMap.at(entity(1));
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_TRUE(steps[0]->Selected);
    // The cast is needed to get at Forced, as the list holds its steps through a common base.
    EXPECT_TRUE(std::dynamic_pointer_cast<XTargetInformation>(steps[0])->Forced);
    // Without an override the kind is the class name; with one, the override replaces it, here by
    // "Dial".
    EXPECT_EQ(steps[0]->GetKind(), "XTargetInformation");
    EXPECT_EQ(steps[1]->GetKind(), "Dial");

    EXPECT_TRUE(read<IntChoiceRequired>("IntChoiceRequired", "{}")->Forced);
    // This offer keeps "not said" apart from false: a missing member gives nullopt, and an
    // explicit false stays false. For IntChoiceRequired a missing member simply means true.
    EXPECT_EQ(read<ArchetypeCustomChoiceRequired>("ArchetypeCustomChoiceRequired", "{}")->Forced, std::nullopt);
    EXPECT_EQ(read<ArchetypeCustomChoiceRequired>("ArchetypeCustomChoiceRequired", R"({"forced":false})")->Forced,
              false);
    // An object in the place of a bool counts as not said and does not make the message fail.
    EXPECT_EQ(read<ArchetypeCustomChoiceRequired>("ArchetypeCustomChoiceRequired", R"({"forced":{}})")->Forced,
              std::nullopt);
}

TEST_F(SelectionMessages, ARowOfEntityAndActionIsFoundByEntityInRowOrder) {
    const std::string action =
        R"({"entityID":#1,"selectableAction":{"actionID":#5},"targetInfoLst":[{"name":"XTargetInformation"}]})";
    const std::string other = R"({"entityID":#1,"selectableAction":{"actionID":#6},"targetInfoLst":[]})";
    const std::string second = R"({"entityID":#2,"selectableAction":{"actionID":#5},"targetInfoLst":[]})";
    // The rows are sent as entity 1, entity 2, entity 1, so the two rows of entity 1 are not
    // neighbours and have to be gathered across the one between them.
    const auto offer = read<SelectionWithTargetsAndActionsRequired>(
        "SelectionWithTargetsAndActionsRequired", R"({"targetMap":[)" + action + "," + second + "," + other + "]}");
    const auto& actions = offer->ActionsByEntity().at(entity(1));
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(actions[0], offer->TargetMap[0].SelectableAction);
    // The second action of entity 1 comes from the third row: row order is kept within an entity.
    EXPECT_EQ(actions[1], offer->TargetMap[2].SelectableAction);
    // An action found by entity serves as the key to its target steps. Only the first row has one.
    EXPECT_EQ(offer->AbilityMap().at(entity(1)).at(actions[0]).size(), 1u);
    // Both calls give the same address, so the map is not rebuilt per call and references into it,
    // like the one held above, stay usable.
    EXPECT_EQ(&offer->AbilityMap(), &offer->AbilityMap());
    // Three rows make two entries, because the map is keyed by entity.
    EXPECT_EQ(offer->AbilityMap().size(), 2u);
}

TEST_F(SelectionMessages, EachPreferenceHasItsStrengthAndAnyOtherFails) {
    using enum TargetPreference;
    // Optimal and Suboptimal change their names to Strong and Weak and ForcedAttacker becomes
    // Forced; the other two keep theirs.
    const std::pair<TargetPreference, TargetStrength> rows[] = {{Optimal, TargetStrength::Strong},
                                                                {Suboptimal, TargetStrength::Weak},
                                                                {ForcedAttacker, TargetStrength::Forced},
                                                                {Depleted, TargetStrength::Depleted},
                                                                {Super, TargetStrength::Super}};
    for (const auto& [preference, strength] : rows) {
        EXPECT_EQ(TargetPreferenceConversion::PreferenceToStrength(preference), strength);
    }
    // Where the table of offers uses names such as "Super", this pair has a bare number that no
    // preference has. Reading keeps it, and the failure comes only with the conversion to a
    // strength.
    const auto offer =
        read<SelectionWithTargetsRequired>("SelectionWithTargetsRequired", R"({"optimalPlayMap":[[#1,7]]})");
    ASSERT_EQ(offer->TargetPreferences.size(), 1u);
    EXPECT_THAT([&] { TargetPreferenceConversion::PreferenceToStrength(offer->TargetPreferences[0].second); },
                Fails("Unsupported TargetPreference: 7"));
}

TEST_F(SelectionMessages, EachAnswerEchoesItsOffersGameAndCounter) {
    // Read as the common base, since the game and the counter are what the builders take from the
    // offer.
    const auto offer = read<SelectionMessage>("SelectionWithTargetsRequired", "{" + Common + "}");
    // One response of either kind, the first with an empty list, so both the array of mixed
    // classes and an empty entityList show up in the expected text.
    const TargetResponses responses = {std::make_shared<EntityListTargetResponse>(),
                                       std::make_shared<IntTargetResponse>(3)};
    // The text is compared as a whole, so member order matters; CustomChoiceWithTargets, for one,
    // writes its counter before the selection. Without an entity the selection is null, even when
    // responses were given, while an entity with no responses still gives an empty list. With
    // actions, the selection is a pair of the entity with its action and the responses: entity 1
    // and ability 5 give [[#1,#5],[]], and a missing ability leaves null in its place.
    const struct {
        std::string written;
        std::string expected;
    } rows[] = {
        {JSON::ToJSON(Outgoing::SelectionWithTargets(*offer, std::nullopt, responses)),
         Envelope("SelectionWithTargets", R"({"gameID":#9,"selection":null,"counter":4})")},
        {JSON::ToJSON(Outgoing::SelectionWithTargets(*offer, entity(1), {})),
         Envelope("SelectionWithTargets",
                  R"({"gameID":#9,"selection":{"entityID":#1,"targetResponses":[]},"counter":4})")},
        {JSON::ToJSON(Outgoing::SelectionWithTargetsAndActions(*offer, entity(1), core::AbilityID(GuidText(5)), {})),
         Envelope("SelectionWithTargetsAndActions", R"({"gameID":#9,"selection":[[#1,#5],[]],"counter":4})")},
        {JSON::ToJSON(Outgoing::SelectionWithTargetsAndActions(*offer, entity(1), std::nullopt, responses)),
         Envelope("SelectionWithTargetsAndActions",
                  R"({"gameID":#9,"selection":[[#1,null],[{"entityList":[],"name":"EntityListTargetResponse"},)"
                  R"({"amount":3,"name":"IntTargetResponse"}]],"counter":4})")},
        {JSON::ToJSON(Outgoing::SelectionWithTargetsAndActions(*offer, std::nullopt, std::nullopt, std::nullopt)),
         Envelope("SelectionWithTargetsAndActions", R"({"gameID":#9,"selection":null,"counter":4})")},
        {JSON::ToJSON(Outgoing::GameMulliganChoice(*offer, true)),
         Envelope("GameMulliganChoice", R"({"gameID":#9,"mulligan":true,"counter":4})")},
        {JSON::ToJSON(Outgoing::MultipleSelectionWithTargets(*offer, {{entity(1), {entity(2), entity(3)}}})),
         Envelope("MultipleSelectionWithTargets", R"({"gameID":#9,"selection":{#1:[#2,#3]},"counter":4})")},
        {JSON::ToJSON(Outgoing::CustomChoice(*offer, 2)),
         Envelope("GameCustomChoice", R"({"gameID":#9,"selection":2,"counter":4})")},
        {JSON::ToJSON(GameCustomChoice(offer->gameID, -1, offer->Counter)),
         Envelope("GameCustomChoice", R"({"gameID":#9,"selection":-1,"counter":4})")},
        {JSON::ToJSON(CustomChoiceWithTargets(offer->gameID, 4, CustomChoiceWithTargets::Choice{1, responses})),
         Envelope("CustomChoiceWithTargets",
                  R"({"gameID":#9,"counter":4,"selection":[1,[{"entityList":[],"name":"EntityListTargetResponse"},)"
                  R"({"amount":3,"name":"IntTargetResponse"}]]})")},
        {JSON::ToJSON(CustomChoiceWithTargets(offer->gameID, 4, std::nullopt)),
         Envelope("CustomChoiceWithTargets", R"({"gameID":#9,"counter":4,"selection":null})")},
    };
    for (const auto& row : rows) EXPECT_EQ(row.written, row.expected);
}

TEST_F(SelectionMessages, AnswersReadBackWhetherTheSelectionIsLeftOutOrNull) {
    // The second text ends in a comma because it goes in front of the counter. The first leaves
    // just {"counter":6}. Both must read as no selection.
    for (const char* selection : {"", R"("selection":null,)"}) {
        const auto answer =
            read<SelectionWithTargets>("SelectionWithTargets", std::string("{") + selection + R"("counter":6})");
        ASSERT_TRUE(answer) << selection;
        EXPECT_FALSE(answer->Selection);
        EXPECT_EQ(answer->GetCounter(), 6);
    }
    const auto chosen = read<SelectionWithTargets>(
        "SelectionWithTargets",
        R"({"selection":{"entityID":#1,"targetResponses":[{"amount":2,"name":"IntTargetResponse"}]}})");
    ASSERT_TRUE(chosen && chosen->Selection);
    // The response is held through its base, so Equals also shows that the "name" member led to
    // the right class.
    EXPECT_TRUE(chosen->Selection->TargetResponses.at(0)->Equals(IntTargetResponse(2)));
}

TEST_F(SelectionMessages, ResponsesAreEqualByKindAndContentInAnyOrder) {
    // Order is ignored but repeats count, which the rows take apart: {2,1,1} is equal, {2,1,2} has
    // the same length and the same ids in other amounts, and {1,2} has the same ids but lacks one
    // repeat. The last row differs in kind.
    const EntityListTargetResponse twoOnes({entity(1), entity(1), entity(2)});
    const struct {
        std::shared_ptr<TargetResponse> other;
        bool equal;
    } rows[] = {
        {std::make_shared<EntityListTargetResponse>(std::vector{entity(2), entity(1), entity(1)}), true},
        {std::make_shared<EntityListTargetResponse>(std::vector{entity(2), entity(1), entity(2)}), false},
        {std::make_shared<EntityListTargetResponse>(std::vector{entity(1), entity(2)}), false},
        {std::make_shared<IntTargetResponse>(1), false},
    };
    for (const auto& row : rows) EXPECT_EQ(twoOnes.Equals(*row.other), row.equal) << row.other->ToString();
    EXPECT_TRUE(IntTargetResponse(4).Equals(IntTargetResponse(4)));
    // The check of the kind must hold from this side too, before any content is compared.
    EXPECT_FALSE(IntTargetResponse(4).Equals(EntityListTargetResponse()));
}

TEST_F(SelectionMessages, OffersAndAnswersReadForLogs) {
    EXPECT_EQ(read<NetworkMessageEvent>("IntChoiceRequired", R"({"counter":3,"amount":5,"kind":"k"})")->ToString(),
              "[IntChoiceRequired] Counter 3, Kind k, Amount 5");
    // The kind was left out and prints as nothing, and the buttons are listed by their ids alone.
    EXPECT_EQ(read<NetworkMessageEvent>("CustomChoiceRequired", R"({"counter":3,"buttons":[{"id":"yes"},{"id":"no"}]})")
                  ->ToString(),
              "[CustomChoiceRequired] Counter 3, Kind , Buttons yes, no");
    EXPECT_EQ(GameCustomChoice(std::nullopt, 2, 8).ToString(), "[GameCustomChoice], Counter 8, Selection 2");
    // The response list prints its count first and then the text of each response, so one
    // IntTargetResponse of 2 gives "count: 1" and "[IntTargetResponse 2]".
    const SelectionWithTargets answer(std::nullopt,
                                      EntityIDTargetResponses{entity(1), {std::make_shared<IntTargetResponse>(2)}}, 8);
    EXPECT_EQ(answer.ToString(),
              "[SelectionWithTargets] Counter 8, Selection [EntityIDTargetResponses count: 1 responses: "
              "[IntTargetResponse 2]]");
    // Of the members of ListStep only its valid targets are printed, entity 2 here, behind the key
    // of the map entry, entity 1.
    const auto offer = read<NetworkMessageEvent>(
        "SelectionWithTargetsRequired", R"({"counter":1,"targetType":"Play","targetMap":{#1:[)" + ListStep + "]}}");
    EXPECT_EQ(offer->ToString(), "[SelectionWithTargetsRequired] Counter 1, Kind Play, SourceID ), TargetMap " +
                                     GuidText(1) + ": [EntityListTargetInformation] ValidTargets " + GuidText(2));
}

}  // namespace
}  // namespace kvr::net
