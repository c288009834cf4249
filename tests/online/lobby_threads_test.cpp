#include "online/lobby/lobby_messages.h"
#include "online/lobby/lobby_session_provider.h"
#include "support/online/online_test.h"
#include "support/online/test_lobby.h"

namespace kvr::online {
namespace {

using namespace kvr::testing;

/// Notes the number in each refusal, and which session it came in.
struct Numbers : engine::Tracked {
    void OnJoinFailed(LobbyJoinFailed& message) { heard.push_back({session, std::stoi(message.message.value())}); }

    int session = 0;
    std::vector<std::pair<int, int>> heard;
};

constexpr int FramesPerSession = 300;

TestLobby::Reply Flood(const std::string& frame, int connection) {
    TestLobby::Reply reply = TestLobby::Registers(frame, connection);
    for (int number = 0; number < FramesPerSession && !reply.frames.empty(); ++number) {
        reply.frames.push_back(R"({"name":"LobbyJoinFailed","value":{"message":")" + std::to_string(number) + R"("}})");
    }
    return reply;
}

class LobbyThreads : public OnlineTest {
protected:
    LobbyThreads() { LaunchOnline("LobbyURL = " + lobby.Url(), lobby.Trusted()); }

    void Begin() {
        ++numbers.session;
        if (!provider) {
            provider = Add<LobbySessionProvider>();
            provider->AddListener<LobbyJoinFailed>(&numbers, &Numbers::OnJoinFailed);
        }
        provider->InitializeWithClient("");
    }
    /// Frames that take no time, until some of this session's messages have been heard.
    void HearSome() {
        ASSERT_TRUE(WaitFor([&] { return !numbers.heard.empty() && numbers.heard.back().first == numbers.session; }));
    }

    TestLobby lobby{Flood};
    Numbers numbers;
    engine::Ref<LobbySessionProvider> provider;
};

TEST_F(LobbyThreads, ReceivesWhileTheMainThreadDrainsTerminatesAndDisposes) {
    for (int round = 0; round < 6; ++round) {
        Begin();
        HearSome();
        if (round % 2 == 0) {
            provider->Terminate(net::DisconnectReasons::Logout);
        } else {
            engine::DestroyImmediate(provider->sceneObject());
            provider = nullptr;
        }
        Step(3);
    }
    // Within a session the numbers go up one by one; no message of an ended session reaches a later one.
    for (std::size_t index = 1; index < numbers.heard.size(); ++index) {
        const auto [session, number] = numbers.heard[index];
        const auto [previousSession, previous] = numbers.heard[index - 1];
        EXPECT_EQ(number, session == previousSession ? previous + 1 : 0) << index;
    }
}

}  // namespace
}  // namespace kvr::online
