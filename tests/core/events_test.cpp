/*
 * Checks how events reach listeners through the dispatcher: in what order, up the transform
 * hierarchy, and while listeners come, go or die. Each Ear appends its letter to one shared
 * string, so a whole delivery can be read as a word. Listeners are held weakly and must be removed
 * by their owners; Cleanup reports the ones that were not.
 */
#include "core/events/bubble_event.h"
#include "core/events/event_dispatcher.h"
#include "core/text/to_text.h"
#include "support/engine_test.h"

namespace kvr::core {
namespace {

using namespace engine;
using namespace EventExtensions;

struct Knock : KVREvent {};
struct Tap : BubbleEvent {};

struct Ear : Tracked {
    Ear(std::string& heard, char name) : heard(heard), name(name) {}

    void Hear() {
        // Written before then runs, so an ear that throws still leaves its letter.
        heard += name;
        then();
    }
    void Stop(Tap& tap) { tap.StopBubbling(); }

    std::string& heard;
    char name;
    std::function<void()> then = [] {};
};

struct Events : testing::EngineTest {
    Ref<EventDispatcher> dispatcher = Add<EventDispatcher>();
    Ref<Transform> door = NewObject()->transform();
    // Declared before the ears, which hold a reference to it.
    std::string heard;
    Ear a{heard, 'a'};
    Ear b{heard, 'b'};
    Ear c{heard, 'c'};
};

TEST_F(Events, DerivedClassesAndNewerListenersHearFirst) {
    AddListener<Tap>(door, &a, &Ear::Hear);
    AddListener<Tap>(door, &b, &Ear::Hear);
    // Adding the same listener twice changes nothing, not even its place.
    AddListener<Tap>(door, &a, &Ear::Hear);
    AddListener<BubbleEvent>(door, &c, &Ear::Hear);
    AddListener<KVREvent>(door, &a, &Ear::Hear);
    AddListener<Knock>(door, &b, &Ear::Hear);
    DispatchEvent(door, Tap());
    // Tap's own listeners hear first, newest before oldest (b, a), then the one for BubbleEvent
    // (c), then the one for KVREvent (a). The listener for Knock is not called, as Tap does not
    // derive from it.
    EXPECT_EQ(heard, "baca");
}

TEST_F(Events, ListenersMayComeGoAndThrowDuringADelivery) {
    Ear late(heard, 'z');
    for (Ear* ear : {&a, &b, &c}) AddListener<Knock>(door, ear, &Ear::Hear);
    // As the newest listener c hears first. It removes b, which then hears nothing, and adds late,
    // which has to wait for the next event. Its exception is logged and a still hears, which makes
    // "ca".
    c.then = [&] {
        RemoveListener<Knock>(door, &b, &Ear::Hear);
        AddListener<Knock>(door, &late, &Ear::Hear);
        throw Exception("deaf");
    };
    DispatchEvent(door, Knock());
    EXPECT_EQ(testing::Logged::Take("deaf"), 1);
    // In the second delivery late is the newest and removes everyone, so only "z" is added.
    late.then = [&] { dispatcher->RemoveAllListeners(door); };
    DispatchEvent(door, Knock());
    EXPECT_EQ(heard, "caz");
}

TEST_F(Events, ADeadListenerIsSkippedAndSweptWithAWarning) {
    // The temporary owner dies at the end of this statement, so the listener is already dead when
    // the event is sent.
    AddListener<Knock>(door, std::make_unique<Ear>(heard, 'x').get(), &Ear::Hear);
    DispatchEvent(door, Knock());
    dispatcher->Cleanup();
    // The first sweep removed the dead listener, so this one has nothing to warn about.
    dispatcher->Cleanup();
    EXPECT_EQ(heard, "");
    EXPECT_EQ(testing::Logged::Take("Event listener (Ear) of type Knock was not removed!"), 1);
}

void knocked(Knock&) {}

TEST_F(Events, AListenerTellsItsTargetFunctionAndLife) {
    auto ear = std::make_unique<Ear>(heard, 'x');
    const struct {
        WeakDelegate listener;
        std::string text;
        bool hasTarget;
    } rows[] = {
        {WeakDelegate::Of<Knock>(ear.get(), &Ear::Hear),
         "[WeakDelegate Target=kvr.core.Ear, method=void (kvr.core.Ear.*)(),isAlive=True]", true},
        {WeakDelegate::Of<Knock>(&knocked),
         "[WeakDelegate Target=no target, method=void (*)(kvr.core.Knock&),isAlive=no target]", false},
    };
    for (const auto& [listener, text, hasTarget] : rows) {
        EXPECT_EQ(listener.ToString(), text);
        EXPECT_EQ(static_cast<bool>(listener.GetStrongRef()), hasTarget) << text;
    }
    const WeakDelegate onObject = WeakDelegate::Of<Knock>(&*dispatcher, &EventDispatcher::Cleanup);
    EXPECT_THAT(onObject.ToString(),
                ::testing::StartsWith("[WeakDelegate Target=" + ToText(*dispatcher) + ", method="));
    ear.reset();
    // A listener whose target has died says isAlive=False, while a free function, which never had
    // a target, says "no target".
    EXPECT_THAT(rows[0].listener.ToString(), ::testing::StartsWith("[WeakDelegate Target=no target, method="));
    EXPECT_THAT(rows[0].listener.ToString(), ::testing::EndsWith(",isAlive=False]"));
    EXPECT_FALSE(rows[0].listener.GetStrongRef());
}

TEST_F(Events, ABubbleClimbsUntilItIsStopped) {
    const Ref<Transform> panel = SceneObject::Create("Panel", door)->transform();
    const Ref<Transform> knob = SceneObject::Create("Knob", panel)->transform();
    AddListener<Tap>(knob, &a, &Ear::Hear);
    AddListener<Tap>(panel, &b, &Ear::Hear);
    AddListener<Tap>(door, &c, &Ear::Hear);
    DispatchEvent(knob, Tap());
    // Newer than b's listener, so it runs first on the panel. Stopping ends the climb but not the
    // delivery on the same object: b still hears and the door does not, which adds "ab".
    AddListener<Tap>(panel, &b, &Ear::Stop);
    DispatchEvent(knob, Tap());
    EXPECT_EQ(heard, "abcab");
    EXPECT_THROW(DispatchEvent(dispatcher, Tap()), ArgumentException);
}

TEST_F(Events, AnEventWithASourceIsSentAsACopyOfItsOwnClass) {
    const auto letter = std::make_shared<Knock>();
    AddListener<Knock>(letter, &a, &Ear::Hear);
    Knock knock;
    DispatchEvent(door, knock);
    DispatchEvent(letter, knock);
    // Sent through a reference to the base class, yet the listener for Knock hears it, so the copy
    // has the event's real class.
    DispatchEvent(letter, static_cast<KVREvent&>(knock));
    EXPECT_EQ(heard, "aa");
    // The first dispatch made door the source. The later ones went out as copies, so the original
    // keeps it, and setting another source throws.
    EXPECT_EQ(knock.Source().As<Transform>(), door);
    EXPECT_THROW(knock.SetSource(letter), InvalidOperationException);
}

}  // namespace
}  // namespace kvr::core
