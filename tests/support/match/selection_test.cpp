/*
 * Feeds a `Selection` with offers parsed from JSON and reads back, as JSON, what the scene's
 * session writer was given.
 */
#include "support/match/selection_test.h"

#include "net/json/json.h"
#include "support/net/session_test.h"

namespace kvr::testing {

void WrittenAnswers::Write(net::Payload message) {
    written.push_back(net::JSON::ToJSON(message));
}

SelectionTest::SelectionTest() {
    Scan();
    selection = Add<match::Selection>();
    writer = Add<WrittenAnswers>();
}

net::Payload SelectionTest::read(const std::string& name, const std::string& value) {
    const net::Payload offer = net::JSON::Deserialize(Envelope(name, value));
    // Stops a test at a bad offer here, before `BeginOffer` would get a null one.
    if (!offer) throw engine::ArgumentException("Not an offer: " + value);
    return offer;
}

void SelectionTest::Open(const std::string& name, const std::string& value) {
    selection->BeginOffer(Read(name, value));
}

std::string SelectionTest::Answer() {
    // Taking empties the writer: earlier answers are dropped, and a second call without a new
    // write gives "".
    const std::vector<std::string> answers = writer->Take();
    return answers.empty() ? "" : answers.back();
}

core::EntityID SelectionTest::Entity(int number) {
    return core::EntityID(GuidText(number));
}

}  // namespace kvr::testing
