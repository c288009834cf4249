#include <fmt/core.h>

#include "engine/base/global.h"
#include "engine/physics/rigid_body.h"
#include "engine/time/time.h"
#include "engine/types/type_registry.h"
#include "support/engine_test.h"

namespace kvr::engine {
namespace {

struct Diary {
    std::string text;
};

std::string takeDiary() {
    return std::exchange(Global<Diary>::Get().text, "");
}

/// Notes its physics steps with their length, its frames and its late frames; may push a body in each step.
class Stepper : public Component {
public:
    Ref<RigidBody> body;
    Vector3 force{0};

protected:
    void OnPhysicsStep() override {
        Global<Diary>::Get().text += fmt::format("{}.step({}) ", Name(), Time::Delta() * 128);
        if (body) body->AddForce(force);
    }
    void OnFrame() override { Global<Diary>::Get().text += Name() + (Time::InPhysicsStep() ? ".frame! " : ".frame "); }
    void OnLateFrame() override { Global<Diary>::Get().text += Name() + ".late "; }
};

/// Asks to run after all other late handlers.
class Collector : public Component {
public:
    static constexpr bool LateFrameLast = true;

protected:
    void OnLateFrame() override { Global<Diary>::Get().text += "collect "; }
};

class PhysicsTest : public kvr::testing::EngineTest {
protected:
    PhysicsTest() {
        Types::Register<Stepper, Collector>();
        Time::SetFixedDelta(1.0F / 128);
    }
};

TEST_F(PhysicsTest, TheFixedStepRunsAsOftenAsScaledTimeOwesItBeforeTheFrameHandlers) {
    const auto stepper = NewObject("s")->AddComponent<Stepper>();
    Step();
    EXPECT_EQ(takeDiary(), "s.step(1) s.step(1) s.frame s.late ");

    Time::SetScale(0.5F);
    Step();
    EXPECT_EQ(takeDiary(), "s.step(1) s.frame s.late ");
    Time::SetScale(0);
    Step(3);
    EXPECT_EQ(takeDiary(), "s.frame s.late s.frame s.late s.frame s.late ");

    // A stall runs a bounded number of steps and drops the rest of what it owes.
    Time::SetScale(1);
    runningEngine->Step(10);
    std::string stalled;
    for (int i = 0; i < Time::MaxPhysicsStepsPerFrame; ++i) stalled += "s.step(1) ";
    EXPECT_EQ(takeDiary(), stalled + "s.frame s.late ");
    Step();
    EXPECT_EQ(takeDiary(), "s.step(1) s.step(1) s.frame s.late ");

    stepper->SetEnabled(false);
    Step();
    EXPECT_EQ(takeDiary(), "");
}

TEST_F(PhysicsTest, ABodyMovesByItsVelocityAndForcesChangeItInTheSameStep) {
    const auto object = NewObject("body");
    const auto body = object->AddComponent<RigidBody>();
    body->velocity = {128, 0, 0};
    Step();
    EXPECT_EQ(object->transform().Position(), Vector3(2, 0, 0));

    // A force given in a step handler acts in that step: 256 N on 2 kg adds 1 m/s over a step of 1/128 s.
    body->velocity = Vector3(0);
    body->mass = 2;
    const auto pusher = NewObject("p")->AddComponent<Stepper>();
    pusher->body = body;
    pusher->force = {0, 256, 0};
    Step();
    EXPECT_FLOAT_EQ(body->velocity.y, 2);
    EXPECT_FLOAT_EQ(object->transform().Position().y, 3.0F / 128);

    // Without mass forces do nothing; a disabled body stays where it is.
    body->mass = 0;
    Step();
    EXPECT_FLOAT_EQ(body->velocity.y, 2);
    body->SetEnabled(false);
    const Vector3 stopped = object->transform().Position();
    Step();
    EXPECT_EQ(object->transform().Position(), stopped);
}

TEST_F(PhysicsTest, AClassMayRunAfterAllOtherLateHandlers) {
    NewObject("collector")->AddComponent<Collector>();
    NewObject("a")->AddComponent<Stepper>();
    Time::SetScale(0);
    Step();
    EXPECT_EQ(takeDiary(), "a.frame a.late collect ");
}

}  // namespace
}  // namespace kvr::engine
