/*
 * Turns network messages about entities into commands and checks what each does to the mirror and
 * which entities it announces as changed. Messages go through the factory to a command, which then
 * runs either on the queue, where several can end in one frame, or directly to its end, where the
 * result tells success from failure. Listeners registered on an entity count its announcements,
 * and these arrive with a step, so a test steps before it reads a count. Failures are checked
 * through the log, whose entries are consumed as they are counted.
 */
#include <gmock/gmock.h>

#include <limits>

#include "boardview/commands/entity_commands.h"
#include "data/attributes/rv_attributes.h"
#include "match/commands/message_commands.h"
#include "support/boardview/board_test.h"

namespace kvr::boardview {
namespace {

using namespace kvr::testing;

/// Counts the announcements of the entities that it is registered for.
class Heard : public data::DirtyBehaviour {
public:
    void DirtyUpdate() override { ++count; }
    int count = 0;
};

class EntityCommandsTest : public BoardTest {
public:
    EntityCommandsTest() { Scan(); }

    engine::Ref<Heard> Listen(const data::EntityPtr& entity) {
        const auto heard = NewObject()->AddComponent<Heard>();
        // The listener is registered for this one entity, so changes to its children count only
        // where a command announces the parent.
        updates->UpdateMeWhenThisIsDirty(*heard, entity.get());
        return heard;
    }
    template <class Command, class Message>
    std::shared_ptr<Command> Made(std::shared_ptr<Message> message) {
        // The factory picks the class from the message. The cast yields null if it picked another
        // one, and the check below reports that.
        auto command = std::dynamic_pointer_cast<Command>(factory.CreateForGameMessage(std::move(message)));
        EXPECT_NE(command, nullptr);
        return command;
    }
    data::ReadOnlyAttribute Level(int value) {
        data::MutableAttributes attributes;
        attributes.GetAttribute(data::RVAttributes::Level)->SetValue(value);
        // A read-only attribute is not built directly: the value is set in a mutable collection
        // and then read from its read-only form by key.
        return attributes.AsReadOnly().GetAttribute(data::RVAttributes::Level.Key());
    }

    match::MessageCommands factory;
};

TEST_F(EntityCommandsTest, EachMessagePlaysAsItsCommandAndAllFiveEndInOneFrame) {
    const auto pile = AddEntity(1);
    const auto other = AddEntity(2);
    auto added = std::make_shared<net::EntityAdded>();
    added->EntityID = Id(3);
    added->ParentEntityID = Id(1);
    auto introduced = std::make_shared<net::EntityIntroduced>();
    introduced->EntityID = Id(3);
    introduced->EntityName = "Card";
    auto moved = std::make_shared<net::EntityMoved>();
    moved->EntityID = Id(3);
    moved->DestinationID = Id(2);
    auto modified = std::make_shared<net::AttributeModified>();
    modified->EntityID = Id(3);
    modified->Attribute = Level(2);
    auto destroyed = std::make_shared<net::EntityDestroyed>();
    destroyed->EntityID = Id(3);

    const auto heardPile = Listen(pile);
    const auto heardOther = Listen(other);
    queue->Enqueue(Made<ZindleEntityAddedCommand>(added));
    queue->Enqueue(Made<ZindleEntityIntroducedCommand>(introduced));
    queue->Enqueue(Made<ZindleAttributeModifiedCommand>(modified));
    Step();
    // Three commands ended within this single step, yet the pile heard one announcement. The other
    // pile was not touched and heard none.
    EXPECT_EQ(heardPile->count, 1);
    EXPECT_EQ(heardOther->count, 0);
    // A move announces the parent it leaves as well as the one it joins.
    queue->Enqueue(Made<ZindleEntityMovedCommand>(moved));
    Step();
    const data::EntityPtr card = (*mirror)[Id(3)];
    EXPECT_EQ(card->Parent(), other);
    EXPECT_EQ(card->GetAttribute(data::RVAttributes::Level)->Value(), 2);
    // The old parent goes from 1 to 2 and the new one from 0 to 1, one announcement for each end
    // of the move.
    EXPECT_EQ(heardPile->count, 2);
    EXPECT_EQ(heardOther->count, 1);

    queue->Enqueue(Made<ZindleEntityDestroyedCommand>(destroyed));
    Step();
    EXPECT_FALSE(mirror->All().ContainsKey(Id(3)));
    // Destroying the card announces the parent it had at the end, so the second pile reaches 2.
    EXPECT_EQ(heardOther->count, 2);
}

TEST_F(EntityCommandsTest, ARootIsAddedWithNoParentToAnnounce) {
    const auto heard = Listen(playmat);
    auto added = std::make_shared<net::EntityAdded>();
    added->EntityID = Id(5);
    // `ParentEntityID` is left unset, which makes the entity a root. The playmat must not be taken
    // for its parent, so its listener stays at 0.
    ASSERT_TRUE(RunToEnd(Made<ZindleEntityAddedCommand>(added)));
    Step();
    EXPECT_EQ((*mirror)[Id(5)]->Parent(), nullptr);
    EXPECT_EQ(heard->count, 0);
}

TEST_F(EntityCommandsTest, WithoutAnUpdateManagerTheAddedAndMovedCommandsCannotBeMadeAndTheOthersFailAsTheyRun) {
    AddEntity(1);
    AddEntity(3, 1);
    // This takes the update manager out of the scene, which the commands look up: two kinds as
    // they are constructed, the other three as they run.
    engine::DestroyImmediate(engine::Ref<engine::Object>(&updates->sceneObject()));
    auto added = std::make_shared<net::EntityAdded>();
    added->EntityID = Id(4);
    added->ParentEntityID = Id(1);
    const auto missing =
        ::testing::ThrowsMessage<engine::InvalidOperationException>(::testing::StartsWith("Could not find "));
    EXPECT_THAT([&] { std::make_shared<ZindleEntityAddedCommand>(added); }, missing);
    EXPECT_THAT([&] { std::make_shared<ZindleEntityMovedCommand>(Id(3), Id(0), 0); }, missing);

    auto introduced = std::make_shared<net::EntityIntroduced>();
    introduced->EntityID = Id(3);
    introduced->EntityName = "Card";
    auto destroyed = std::make_shared<net::EntityDestroyed>();
    destroyed->EntityID = Id(3);
    EXPECT_FALSE(RunToEnd(Made<ZindleEntityIntroducedCommand>(introduced)));
    EXPECT_FALSE(RunToEnd(std::make_shared<ZindleAttributeModifiedCommand>(Id(3), Level(1))));
    EXPECT_FALSE(RunToEnd(Made<ZindleEntityDestroyedCommand>(destroyed)));
    // One lookup error for each of the three commands that could be made but failed while running.
    EXPECT_EQ(Logged::Take("Could not find "), 3);
}

TEST_F(EntityCommandsTest, AMoveInPlaceStillAnnouncesBothEndsAndKeepsTheMirror) {
    const auto pile = AddEntity(1);
    AddEntity(2, 1);
    const auto card = AddEntity(3, 1);
    const auto heard = Listen(pile);
    // The card is already at index 1 of this pile, so start, destination and order stay the same.
    const auto move = std::make_shared<ZindleEntityMovedCommand>(Id(3), Id(1), 1);
    EXPECT_EQ(move->ToString(), "[EntityMovedCommand " + Id(3).ToString() + " , destination=" + Id(1).ToString() +
                                    ", PositionInParent=1]");
    ASSERT_TRUE(RunToEnd(move));
    Step();
    // Both ends are the same pile, and its listener is updated once in the frame.
    EXPECT_EQ(heard->count, 1);
    EXPECT_EQ(pile->Children()[1], card);

    // A position out of range appends, and a negative one as well.
    for (const int position : {-1, 99, std::numeric_limits<int>::max()}) {
        ASSERT_TRUE(RunToEnd(std::make_shared<ZindleEntityMovedCommand>(Id(2), Id(1), position)));
        // From the order 2, 3 this move gives 3, 2. The move of card 3 below restores 2, 3, so
        // each position starts from the same order.
        EXPECT_EQ(pile->Children()[1]->EntityID, Id(2)) << position;
        ASSERT_TRUE(RunToEnd(std::make_shared<ZindleEntityMovedCommand>(Id(3), Id(1), position)));
    }
}

TEST_F(EntityCommandsTest, UnknownEntitiesFailWithTheMirrorsErrorUnlessTheCommandChecksFirst) {
    const auto heard = Listen(playmat);
    auto destroyed = std::make_shared<net::EntityDestroyed>();
    destroyed->EntityID = Id(9);
    // Destroying an unknown entity counts as success and leaves no error, because the command
    // looks before it acts.
    EXPECT_TRUE(RunToEnd(Made<ZindleEntityDestroyedCommand>(destroyed)));
    EXPECT_FALSE(RunToEnd(std::make_shared<ZindleAttributeModifiedCommand>(Id(9), Level(1))));
    Step();
    // The mirror's warning comes first, then the lookup's error.
    EXPECT_EQ(Logged::Take("to value 1 on entity " + Id(9).ToString()), 1);
    // The warning also contains this id, so it has to be taken out of the log first for the count
    // here to be 1.
    EXPECT_EQ(Logged::Take(Id(9).ToString()), 1);
    EXPECT_EQ(heard->count, 0);

    auto introduced = std::make_shared<net::EntityIntroduced>();
    introduced->EntityID = Id(9);
    introduced->EntityName = "Ghost";
    EXPECT_FALSE(RunToEnd(Made<ZindleEntityIntroducedCommand>(introduced)));
    EXPECT_EQ(Logged::Take("introduced before it was added"), 1);
    EXPECT_FALSE(RunToEnd(std::make_shared<ZindleEntityMovedCommand>(Id(9), Id(0), 0)));
    EXPECT_FALSE(RunToEnd(std::make_shared<ZindleEntityMovedCommand>(Id(0), Id(0), 0)));
    EXPECT_EQ(Logged::Take(Id(9).ToString()), 1);
    // Making an entity its own parent is refused with an error of its own, apart from the one for
    // the unknown id.
    EXPECT_EQ(Logged::Take("own parent"), 1);
}

}  // namespace
}  // namespace kvr::boardview
