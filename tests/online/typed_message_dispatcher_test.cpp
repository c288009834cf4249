/*
 * Tests a dispatcher that queues messages and hands them to the handlers registered for their
 * class from a routine that runs with the frames. The fixture starts that routine up front, so
 * QueueMessage by itself calls nobody until Step runs a frame. The listener writes each call into
 * one list, which lets the tests compare the order across handlers and messages.
 */
#include "online/platform/typed_message_dispatcher.h"
#include "support/online/platform_test.h"

namespace kvr::testing {
namespace {

using namespace online;

/// Records what its handlers hear, and can misbehave on request.
struct Listener {
    void First(const std::shared_ptr<Pong>& pong) { heard.push_back("first " + std::to_string(pong->Time)); }
    void Second(const std::shared_ptr<Pong>& pong) {
        heard.push_back("second " + std::to_string(pong->Time));
        // The times 13 and 99 are triggers: one makes the handler throw, the other disposes the
        // dispatcher from inside its own dispatch. Both come after the call is noted, so the call
        // still shows in the list.
        if (pong->Time == 13) throw engine::InvalidOperationException("unlucky");
        if (pong->Time == 99) dispatcher->Dispose();
    }
    void Third(const std::shared_ptr<Pong>&) { heard.push_back("third"); }
    void Error(const std::shared_ptr<ServerError>&) { heard.push_back("error"); }

    std::vector<std::string> heard;
    std::shared_ptr<TypedMessageDispatcher> dispatcher;
};

class Dispatcher : public CommandTest {
protected:
    std::shared_ptr<Pong> pong(std::int64_t time) {
        auto message = std::make_shared<Pong>();
        message->Time = time;
        return message;
    }

    // Must stay the first of the three members, since the listener and the routine are initialized
    // from it in order of declaration.
    std::shared_ptr<TypedMessageDispatcher> dispatcher = std::make_shared<TypedMessageDispatcher>();
    Listener listener{.dispatcher = dispatcher};
    engine::RoutineHandle dispatching = Start(dispatcher->DispatchMessages());
};

TEST_F(Dispatcher, HandsMessagesInOrderToTheHandlersOfTheirClassOnce) {
    dispatcher->AddHandler(TypedHandler<Pong>(&listener, &Listener::First));
    dispatcher->AddHandler(TypedHandler<Pong>(&listener, &Listener::Second));
    // Adding the same handler again has no effect: "first 1" is heard once. The ServerError queued
    // below has no handler yet and is passed over.
    dispatcher->AddHandler(TypedHandler<Pong>(&listener, &Listener::First));
    dispatcher->QueueMessage(pong(1));
    dispatcher->QueueMessage(std::make_shared<ServerError>());
    dispatcher->QueueMessage(pong(2));
    EXPECT_TRUE(listener.heard.empty());
    Step();
    EXPECT_THAT(listener.heard, ::testing::ElementsAre("first 1", "second 1", "first 2", "second 2"));

    // A newly built handler is enough to remove the old one, so the match goes by target and
    // method and not by the handler object.
    dispatcher->RemoveHandler(TypedHandler<Pong>(&listener, &Listener::First));
    dispatcher->AddHandler(TypedHandler<ServerError>(&listener, &Listener::Error));
    listener.heard.clear();
    dispatcher->QueueMessage(pong(3));
    dispatcher->QueueMessage(std::make_shared<ServerError>());
    Step();
    EXPECT_THAT(listener.heard, ::testing::ElementsAre("second 3", "error"));
}

TEST_F(Dispatcher, LogsAFailingHandlerSkipsTheRestOfItsCollectionAndGoesOn) {
    dispatcher->AddHandler(TypedHandler<Pong>(&listener, &Listener::Second));
    dispatcher->AddHandler(TypedHandler<Pong>(&listener, &Listener::Third));
    dispatcher->QueueMessage(pong(13));
    dispatcher->QueueMessage(pong(14));
    Step();
    EXPECT_EQ(Logged::Take("unlucky"), 1);
    // The throw at 13 keeps Third from hearing that message, but 14 reaches both handlers.
    EXPECT_THAT(listener.heard, ::testing::ElementsAre("second 13", "second 14", "third"));
    EXPECT_FALSE(dispatching->IsDone());
}

TEST_F(Dispatcher, EndsWhenAHandlerDisposesIt) {
    dispatcher->AddHandler(TypedHandler<Pong>(&listener, &Listener::Second));
    dispatcher->AddHandler(TypedHandler<Pong>(&listener, &Listener::Third));
    dispatcher->QueueMessage(pong(99));
    dispatcher->QueueMessage(pong(100));
    Step(2);
    // Neither Third nor the queued message 100 is served after the dispose, even with a second
    // frame to do it in.
    EXPECT_THAT(listener.heard, ::testing::ElementsAre("second 99"));
    EXPECT_TRUE(dispatching->IsDone());
    EXPECT_THROW(dispatcher->QueueMessage(pong(1)), engine::ObjectDisposedException);
}

TEST_F(Dispatcher, AnIdleDispatchEndsOnceItsDispatcherIsDisposedOrGone) {
    Step(3);
    EXPECT_FALSE(dispatching->IsDone());
    dispatcher->Dispose();
    Step();
    EXPECT_TRUE(dispatching->IsDone());

    auto second = std::make_shared<TypedMessageDispatcher>();
    const engine::RoutineHandle secondDispatching = Start(second->DispatchMessages());
    Step(2);
    // This drops the last owner of the second dispatcher. The running routine must not keep it
    // alive, or it would never end.
    second.reset();
    Step();
    EXPECT_TRUE(secondDispatching->IsDone());
}

TEST_F(Dispatcher, DropsTheHandlersOfAnOwnerThatHasEnded) {
    struct Owner : engine::Component {
        void Hear(const std::shared_ptr<Pong>&) { ++heard; }
        int heard = 0;
    };
    const auto owner = Add<Owner>();
    dispatcher->AddHandler(TypedHandler<Pong>(owner.Get(), &Owner::Hear));
    dispatcher->QueueMessage(pong(1));
    Step();
    EXPECT_EQ(owner->heard, 1);
    // From here the handler's target no longer exists. The frame for the second message has to
    // leave the handler out, since calling it would reach into a destroyed component.
    engine::DestroyImmediate(owner);
    dispatcher->QueueMessage(pong(2));
    Step();
}

}  // namespace
}  // namespace kvr::testing
