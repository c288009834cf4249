#include <optional>
#include <string_view>

#include "core/services/finder.h"
#include "engine/base/log.h"
#include "engine/scene/scene_object.h"
#include "engine/types/type_registry.h"
#include "match/online/quillan_online_match.h"
#include "support/logged.h"
#include "support/match/online_match_test.h"

using namespace kvr;

namespace {

/// The online match with its frame handler in reach, and no socket: what it would acknowledge goes nowhere.
class HeardMatch : public match::QuillanOnlineMatch {
public:
    static void Describe(engine::Type<HeardMatch>& type) { type.Base<match::QuillanOnlineMatch>(); }

    void Listen() { session = core::Finder::FindOrThrow<net::SessionProvider>(); }
    void Hear(std::string_view text) { handleMessage(match::OnlineFrames::Read(text)); }
};

struct App : kvr::testing::OnlineMatchTest {
    void TestBody() override {}
};

std::optional<App>& shared() {
    static std::optional<App> running;
    return running;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetPrinting(false);
    shared().emplace();
    engine::Types::Register<HeardMatch>();
    return 0;
}

/// Each line is a frame from the server, handled as the match handles what its socket hears. Whatever they hold, the
/// match hands on what reads, in counter order, and logs the rest; nothing throws out of the handler.
extern "C" int LLVMFuzzerTestOneInput(const char* bytes, std::size_t size) {
    App& running = *shared();
    const engine::Ref<HeardMatch> match = running.Add<HeardMatch>();
    match->Listen();
    std::string_view rest(bytes, size);
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        match->Hear(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    running.Step();
    engine::DestroyImmediate(match->sceneObject());
    running.heard.names.clear();
    kvr::testing::Logged::TakeAll();
    return 0;
}
