#pragma once

#include <memory>
#include <string>
#include <vector>

#include "match/selection/selection.h"
#include "net/session/session.h"
#include "support/match/match_test.h"

namespace kvr::testing {

/// The scene's session writer: keeps each answer as the codec writes it.
class WrittenAnswers final : public engine::Component, public net::ISessionWriter {
public:
    void Write(net::Payload message) override;
    /// What was written since the last call.
    std::vector<std::string> Take() { return std::exchange(written, {}); }

    std::vector<std::string> written;

protected:
    void addListener(core::WeakDelegate) override {}
    void removeListener(const core::WeakDelegate&) override {}
};

/// A scanned match scene with a `Selection` and a session writer.
class SelectionTest : public MatchTest {
public:
    SelectionTest();

    /// An offer as the server sends it, `WithGuids`.
    template <class Offer = net::SelectionMessage>
    static std::shared_ptr<Offer> Read(const std::string& name, const std::string& value) {
        return read(name, value).As<Offer>();
    }
    /// Opens the offer, as its command would.
    void Open(const std::string& name, const std::string& value);
    /// The answer written last, `WithGuids`; empty when none was.
    std::string Answer();

    static core::EntityID Entity(int number);

    engine::Ref<match::Selection> selection;
    engine::Ref<WrittenAnswers> writer;

private:
    static net::Payload read(const std::string& name, const std::string& value);
};

}  // namespace kvr::testing
