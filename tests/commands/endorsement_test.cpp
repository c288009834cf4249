/*
 * Checks how an endorser puts a request to its handlers one after another over several frames. The
 * handlers unsubscribe while being asked, one is subscribed twice and one is destroyed midway, so
 * the walk must hold up while its list changes.
 */
#include "commands/endorsement/subscribable_endorser.h"
#include "support/commands/command_test.h"

namespace kvr::commands {
namespace {

using namespace engine;

class Endorser final : public SubscribableEndorser<core::Request> {};

class Handler final : public Component, public core::IRequestHandler<core::Request> {
public:
    Routine Handle(std::shared_ptr<core::Request> request) override {
        ++asked;
        // Leaving before the first yield changes the subscriptions while the endorsement is still
        // running.
        endorser->Unsubscribe(this);
        co_yield NextFrame;
        if (denies) request->Deny();
    }

    Ref<Endorser> endorser;
    bool denies = false;
    int asked = 0;
};

using Endorsement = testing::CommandTest;

TEST_F(Endorsement, HandlersAreAskedOnceEachUntilOneDenies) {
    const auto endorser = Add<Endorser>();
    const auto agreeing = Add<Handler>(), destroyed = Add<Handler>(), denying = Add<Handler>(), last = Add<Handler>();
    denying->denies = true;
    for (const auto& handler : {agreeing, agreeing, destroyed, denying, last}) {
        handler->endorser = endorser;
        endorser->Subscribe(handler);
    }
    const auto request = std::make_shared<core::Request>();
    const RoutineHandle endorsement = endorser->Endorse(request);
    DestroyImmediate(destroyed);

    ASSERT_TRUE(StepUntil([&] { return endorsement->IsDone(); }));
    EXPECT_TRUE(request->Denied());
    // The second subscription of agreeing adds no second question, and last, behind the denial, is
    // not asked.
    EXPECT_EQ(std::tuple(agreeing->asked, denying->asked, last->asked), std::tuple(1, 1, 0));
}

}  // namespace
}  // namespace kvr::commands
