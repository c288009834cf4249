#include "net/json/type_scan.h"
#include "engine/types/type_registry.h"
#include "net/json/json.h"
#include "support/core/thrown.h"
#include "support/engine_test.h"
#include "support/net/session_test.h"

namespace kvr::net {
namespace {

using namespace engine;
using namespace kvr::testing;

namespace drafts {
/// A message class that no peer can send as itself: it has the mark of its base, but no way to be made.
struct Notice : NetworkMessageEvent {
    static void Describe(Type<Notice>& type) { type.Base<NetworkMessageEvent>().Field("text", &Notice::text); }
    virtual int Urgency() const = 0;
    std::string text;
};
}  // namespace drafts

namespace sent {
/// Shares its short name with the abstract class above, so that the codec would refuse the second of the two.
struct Notice : drafts::Notice {
    static void Describe(Type<Notice>& type) { type.Base<drafts::Notice>(); }
    int Urgency() const override { return 1; }
};
}  // namespace sent

class TypeScan : public EngineTest {
protected:
    TypeScan() {
        RegisterNetTypes();
        Types::Register<drafts::Notice, sent::Notice>();
    }
};

TEST_F(TypeScan, RegistersTheConcreteClassesUnderTheirOwnNamesThroughTheMarkOfABase) {
    ReflectionTypeInitializer::Initialize();
    const auto message = JSON::TryDeserialize<MessagePtr>(Envelope("Notice", R"({"text":"rain"})")).value();
    const auto notice = std::dynamic_pointer_cast<sent::Notice>(message);
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->text, "rain");
}

TEST_F(TypeScan, IsDoneOnlyWhenItsListenersHaveAllBeenTold) {
    int told = 0;
    Subscription failing = ReflectionTypeInitializer::Scanned().Subscribe([&] {
        ++told;
        throw InvalidOperationException("The commands cannot be listed.");
    });
    EXPECT_THAT([] { ReflectionTypeInitializer::Initialize(); }, Fails("The commands cannot be listed."));
    failing = {};

    // Not done, so the next call scans again, and the codec refuses what the first one registered.
    EXPECT_THROW(ReflectionTypeInitializer::Initialize(), Exception);
    EXPECT_EQ(told, 1);
}

TEST_F(TypeScan, AfterACompleteScanAnotherCallDoesNothing) {
    int told = 0;
    const Subscription counting = ReflectionTypeInitializer::Scanned().Subscribe([&] { ++told; });
    ReflectionTypeInitializer::Initialize();
    EXPECT_NO_THROW(ReflectionTypeInitializer::Initialize());
    EXPECT_EQ(told, 1);
}

}  // namespace
}  // namespace kvr::net
