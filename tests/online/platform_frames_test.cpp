/*
 * Pins down the text format spoken with the platform: reading frames into message classes,
 * refusing those that do not fit, and writing outgoing messages. A frame is an object whose "c"
 * names the class and whose "v" holds the body. ReadFrame gives null for a refused frame, so the
 * tests tell silent drops from logged ones by what Logged holds afterwards. The last tests cover
 * helpers around those messages: screen names, the other person in a chat, and the certificate
 * check.
 */
#include "net/json/json.h"
#include "online/platform/certificate_validation.h"
#include "online/platform/json_helper.h"
#include "online/platform/platform_util.h"
#include "support/engine/test_authority.h"
#include "support/net/session_test.h"
#include "support/online/platform_test.h"

namespace kvr::testing {
namespace {

using namespace online;

// RegisterOnlineTypes runs in the constructor, ahead of the test bodies, because reading looks
// classes up by the name in "c".
class PlatformFrames : public CommandTest {
protected:
    PlatformFrames() { RegisterOnlineTypes(); }

    // Gives null both for a refused frame and for one that became a class other than T; only the
    // first records a failure here. Tests that dereference the result at once therefore depend on
    // a frame that fits.
    template <class T>
    std::shared_ptr<T> Read(const std::string& frame) {
        const TypedMessagePtr message = PlatformUtil::ReadFrame(frame);
        EXPECT_TRUE(message) << frame;
        return std::dynamic_pointer_cast<T>(message);
    }
};

TEST_F(PlatformFrames, FillTheClassThatTheTypeNamesByWireKeys) {
    EXPECT_EQ(Read<RosterRemoval>(R"({"c":"RosterRemoval","v":{"accountId":"a-7"}})")->AccountID, "a-7");
    // Here the body comes before the type, so reading cannot depend on the order of the two keys.
    // The key also differs from the removal above: "blockId" fills AccountID here, where
    // "accountId" does there.
    EXPECT_EQ(Read<BlockedRemoval>(R"({"v":{"blockId":"b-2"},"c":"BlockedRemoval"})")->AccountID, "b-2");

    const auto profile = Read<Profile>(
        R"({"c":"Profile","v":{"roster":[{"accountId":"x","username":"Xia+0001","online":true,)"
        R"("statuses":[{"client":"plon","status":"In Queue"}],"created":1700000000000},{"accountId":"y"}],)"
        R"("invitations":{"from":[{"from":"y","fromUsername":"Yul+0002"}]},"maxRosterLimit":250,"extra":[1,{}]}})");
    ASSERT_TRUE(profile->Friends);
    ASSERT_EQ(profile->Friends->size(), 2);
    const RosterEntry& first = *profile->Friends->at(0);
    EXPECT_EQ(first.AccountID, "x");
    EXPECT_TRUE(first.Online());
    EXPECT_EQ(first.Created, 1'700'000'000'000);
    EXPECT_EQ(first.Status->at(0).Status, "In Queue");
    // The status is printed as client and text joined by a colon, "plon:In Queue", and booleans
    // are spelled True and False.
    EXPECT_EQ(first.ToString(), "[RosterEntry(Xia+0001, online:True, status:plon:In Queue, playsThisGame:False)]");
    EXPECT_EQ(profile->Friends->at(1)->AccountID, "y");
    // What the body leaves out reads as nothing, zero or false.
    EXPECT_FALSE(profile->Friends->at(1)->Username);
    EXPECT_EQ(profile->Friends->at(1)->Created, 0);
    EXPECT_FALSE(profile->Friends->at(1)->Online());
    EXPECT_FALSE(profile->BlockedUsers);
    EXPECT_FALSE(profile->Invitations->SentInvites);
    EXPECT_EQ(profile->Invitations->ReceivedInvites->at(0)->GetScreenName(), "Yul");
    EXPECT_EQ(profile->MaxRosterLimit, 250);
}

// The base type's own name, "TypedMessage", counts as unknown too. Silence sets this case apart
// from a known type with a bad body, which logs a line.
TEST_F(PlatformFrames, WithAnUnknownTypeAreDroppedSilently) {
    EXPECT_FALSE(PlatformUtil::ReadFrame(R"({"c":"Whisper","v":{"msg":1}})"));
    EXPECT_FALSE(PlatformUtil::ReadFrame(R"({"c":"TypedMessage","v":{}})"));
    EXPECT_TRUE(Logged::TakeAll().empty());
}

TEST_F(PlatformFrames, ThatDoNotFitAreDroppedWithOneLineNamingTheirType) {
    // The brackets balance, so this is well-formed JSON; only its 200 levels of nesting can make
    // the reader refuse it.
    const std::string deep = std::string(200, '[') + std::string(200, ']');
    // The second column is what the log line must contain. Text that does not parse gives "not
    // JSON". A frame with no usable type name, such as a list on the outside, a missing "c" or a
    // number there, gives a quoted question mark. Otherwise the type's name appears. Among the
    // numbers, 1.5 is not whole, 18446744073709551615 is above the signed 64-bit maximum, and
    // 4294967296 is one more than 32 bits can hold.
    const struct {
        std::string frame;
        std::string named;
    } cases[] = {
        {"not json", "not JSON"},
        {R"({"c":"Pong","v":{}} trailing)", "not JSON"},
        {deep, "not JSON"},
        {R"([{"c":"Pong","v":{}}])", R"("?")"},
        {R"({"v":{}})", R"("?")"},
        {R"({"c":7,"v":{}})", R"("?")"},
        {R"({"c":"Pong"})", R"("Pong")"},
        {R"({"c":"Pong","v":[]})", R"("Pong")"},
        {R"({"c":"Pong","v":"time"})", R"("Pong")"},
        {R"({"c":"Pong","v":{"time":"twelve"}})", R"("Pong")"},
        {R"({"c":"Pong","v":{"time":"1.5"}})", R"("Pong")"},
        {R"({"c":"Pong","v":{"time":1.5}})", R"("Pong")"},
        {R"({"c":"Pong","v":{"time":1e300}})", R"("Pong")"},
        {R"({"c":"Pong","v":{"time":18446744073709551615}})", R"("Pong")"},
        {R"({"c":"Profile","v":{"maxRosterLimit":4294967296}})", R"("Profile")"},
        {R"({"c":"Profile","v":{"roster":{"accountId":"x"}}})", R"("Profile")"},
        {R"({"c":"Profile","v":{"invitations":[]}})", R"("Profile")"},
        {R"({"c":"RosterEntry","v":{"online":"yes"}})", R"("RosterEntry")"},
        {R"({"c":"RosterEntry","v":{"accountId":12}})", R"("RosterEntry")"},
        {R"({"c":"RosterEntry","v":{"statuses":[{"status":false}]}})", R"("RosterEntry")"},
    };
    for (const auto& [frame, named] : cases) {
        EXPECT_FALSE(PlatformUtil::ReadFrame(frame)) << frame;
        const auto logged = Logged::TakeAll();
        // Exactly one line per frame. TakeAll also empties the log, so a line from one case cannot
        // count for the next.
        ASSERT_EQ(logged.size(), 1) << frame;
        EXPECT_THAT(logged[0].text, ::testing::HasSubstr(named)) << frame;
    }
}

// A list item that is not an object becomes an empty entry, neither null nor a reason to refuse
// the frame. That leniency holds for items only: a list field given an object, or an object field
// given a list, is refused in the test above.
TEST_F(PlatformFrames, ReadEveryItemOfAListAsAnObjectOfItsOwn) {
    const auto profile =
        Read<Profile>(R"({"c":"Profile","v":{"roster":[7,null,{"accountId":"x"},"y",[{"accountId":"z"}]],)"
                      R"("invitations":{"from":[true],"to":[null,{"to":"t"}]},"blocks":[null,{"accountId":"b"}]}})");
    ASSERT_TRUE(profile && profile->Friends);
    ASSERT_EQ(profile->Friends->size(), 5);
    for (const RosterEntryPtr& entry : *profile->Friends) ASSERT_TRUE(entry);
    EXPECT_EQ(profile->Friends->at(2)->AccountID, "x");
    // These positions held 7, null, "y" and a nested list. Each keeps its place, so "x" stays at
    // index 2, and the nested list is not flattened: its "z" does not turn up at index 4.
    for (const std::size_t empty : {0, 1, 3, 4}) {
        EXPECT_FALSE(profile->Friends->at(empty)->AccountID) << empty;
        EXPECT_FALSE(profile->Friends->at(empty)->Online()) << empty;
    }
    ASSERT_EQ(profile->Invitations->ReceivedInvites->size(), 1);
    EXPECT_TRUE(profile->Invitations->ReceivedInvites->at(0));
    ASSERT_EQ(profile->Invitations->SentInvites->size(), 2);
    EXPECT_TRUE(profile->Invitations->SentInvites->at(0));
    EXPECT_EQ(profile->Invitations->SentInvites->at(1)->To, "t");
    ASSERT_EQ(profile->BlockedUsers->size(), 2);
    EXPECT_TRUE(profile->BlockedUsers->at(0));
    EXPECT_EQ(profile->BlockedUsers->at(1)->AccountID, "b");

    const auto entry = Read<RosterEntry>(R"({"c":"RosterEntry","v":{"statuses":["plon",null,{"status":"Away"}]}})");
    ASSERT_TRUE(entry && entry->Status);
    ASSERT_EQ(entry->Status->size(), 3);
    // Statuses are held by value, not by pointer, so an item that was no object shows as an
    // element with unset fields.
    EXPECT_FALSE(entry->Status->at(0).Status);
    EXPECT_FALSE(entry->Status->at(1).Client);
    EXPECT_EQ(entry->Status->at(2).Status, "Away");
    EXPECT_EQ(Read<Roster>(R"({"c":"Roster","v":{"entries":[1]}})")->Friends->size(), 1);
    EXPECT_TRUE(Logged::TakeAll().empty());
}

TEST_F(PlatformFrames, ConvertValuesToTheTypesOfTheirFields) {
    // Text is converted to numbers and booleans, with surrounding spaces and a capital letter
    // tolerated: " -7 " reads as -7 and "False" as false. Booleans become 1 or 0, and a nonzero
    // number, even 2.5, becomes true. 9223372036854775807 must arrive digit for digit, which a
    // detour through a double would not allow.
    const struct {
        std::string body;
        std::int64_t created;
        bool online;
    } cases[] = {
        {R"({"created":"12","online":"true"})", 12, true},
        {R"({"created":" -7 ","online":"False"})", -7, false},
        {R"({"created":"9223372036854775807","online":1})", INT64_MAX, true},
        {R"({"created":true,"online":0})", 1, false},
        {R"({"created":false,"online":2.5})", 0, true},
    };
    for (const auto& [body, created, online] : cases) {
        const auto entry = Read<RosterEntry>(R"({"c":"RosterEntry","v":)" + body + "}");
        ASSERT_TRUE(entry) << body;
        EXPECT_EQ(entry->Created, created) << body;
        EXPECT_EQ(entry->Online(), online) << body;
    }
    EXPECT_EQ(Read<Pong>(R"({"c":"Pong","v":{"time":"1700000000000"}})")->Time, 1'700'000'000'000);
    EXPECT_EQ(Read<Profile>(R"({"c":"Profile","v":{"maxRosterLimit":"250"}})")->MaxRosterLimit, 250);
    // A number that its field cannot hold stays a failure, as text too.
    EXPECT_FALSE(PlatformUtil::ReadFrame(R"({"c":"Profile","v":{"maxRosterLimit":"4294967296"}})"));
    EXPECT_EQ(Logged::Take("\"Profile\""), 1);
}

// 12.0 is accepted because its value is whole, whereas 1.5 is refused above. A null leaves a
// number at zero and a text unset, the same as a key that is absent.
TEST_F(PlatformFrames, TakeWholeNumbersAndNullsAsTheirFieldsAllow) {
    EXPECT_EQ(Read<Pong>(R"({"c":"Pong","v":{"time":12.0}})")->Time, 12);
    EXPECT_EQ(Read<Pong>(R"({"c":"Pong","v":{"time":null}})")->Time, 0);
    EXPECT_EQ(Read<Pong>(R"({"c":"Pong","v":{"time":-9223372036854775808}})")->Time, INT64_MIN);
    EXPECT_FALSE(Read<ServerError>(R"({"c":"ServerError","v":{"msg":null}})")->Message);
}

// Whole strings are compared, so key order and escaping are fixed along with the values. The
// account key is spelled differently from message to message, as "acctID", "accountId" or
// "account_id", and must not be unified. A message without fields still carries an empty "v",
// since a frame lacking it is refused on reading.
TEST_F(PlatformFrames, GoOutAsTheirTypeAndBodyWithTheirOwnKeys) {
    const auto frame = [](const OutgoingWebSocketMessage& message) { return JsonHelper::SerializeApi(message); };
    EXPECT_EQ(frame(Authenticate("plon", *AdaToken())),
              R"({"c":"Authenticate","v":{"client":"plon","token":{"accountID":")" + GuidText(1) +
                  R"(","username":"ada@example.invalid","timestamp":1700000000000,"ipAddress":"127.0.0.1",)"
                  R"("attributes":{"client":{"ScreenName":"Ada","ScreenNameID":"1234"}},"signature":"c2lnbmVk"}}})");
    EXPECT_EQ(frame(GetProfile()), R"({"c":"GetProfile","v":{}})");
    EXPECT_EQ(frame(CreateInvitationByAccountID("a")), R"({"c":"CreateInvitationByAccountID","v":{"acctID":"a"}})");
    EXPECT_EQ(frame(AcceptInvitation("a")), R"({"c":"AcceptInvitation","v":{"accountId":"a"}})");
    EXPECT_EQ(frame(RemoveInvitation("u", "a")), R"({"c":"RemoveInvitation","v":{"username":"u","account_id":"a"}})");
    EXPECT_EQ(frame(Chat("a", "hi \"you\"")), R"({"c":"Chat","v":{"to":"a","msg":"hi \"you\""}})");
    EXPECT_EQ(frame(Ping()), R"({"c":"Ping","v":{"time":1700000000000}})");
    EXPECT_FALSE(Ping().RequiresAuthentication());
    EXPECT_TRUE(SetStatus("x").RequiresAuthentication());
}

// The friend code is a plus and four characters, whatever their size in UTF-8. "+ü234" is five
// characters but six bytes, and the full-width digits take three bytes each, so "+１２３４" is
// thirteen bytes. Cutting five bytes from the end would miss the plus in both. Names without a
// code come back whole, and a plus inside the name stays.
TEST_F(PlatformFrames, NameScreenNamesByCharactersNotBytes) {
    const struct {
        std::string username, screenName;
    } cases[] = {
        {"Ada+1234", "Ada"}, {"Zoë+ü234", "Zoë"}, {"名前+１２３４", "名前"}, {"abcd", "abcd"}, {"", ""}, {"+1234", ""},
    };
    for (const auto& [username, screenName] : cases) {
        RosterEntry entry;
        entry.Username = username;
        EXPECT_EQ(entry.GetScreenName(), screenName) << username;
    }
    EXPECT_EQ(PlatformUtil::StripFriendCode("Ada+Lov+1234"), "Ada+Lov");
    EXPECT_EQ(PlatformUtil::StripFriendCode("Ada"), "Ada");
}

// Ada's token carries the account GuidText(1). When the sender equals it, the other person is the
// receiver; otherwise it is the sender, which is why the second chat needs no receiver set.
TEST_F(PlatformFrames, TellTheOtherPersonOfAChatByAccountID) {
    PlatformProvider::SetToken(AdaToken());
    ChatReceived mine;
    mine.From = GuidText(1);
    mine.FromUsername = "Ada+1234";
    mine.To = "b";
    mine.ToUsername = "Bo+0002";
    EXPECT_EQ(PlatformExtensions::GetOtherUserID(mine), "b");
    EXPECT_EQ(PlatformExtensions::GetOtherUsername(mine), "Bo+0002");
    ChatReceived theirs;
    theirs.From = "b";
    theirs.FromUsername = "Bo+0002";
    EXPECT_EQ(PlatformExtensions::GetOtherUserID(theirs), "b");
    // Without a token there is no own account to compare with, so even a chat that Ada sent names
    // its sender as the other person.
    PlatformProvider::ClearToken();
    EXPECT_EQ(PlatformExtensions::GetOtherUserID(mine), GuidText(1));
}

TEST_F(PlatformFrames, CertificateCheckAcceptsOnlyAChainWithoutProblems) {
    const TestAuthority authority;
    using engine::ChainProblem;
    // A self-signed root as both certificate and chain, with an empty problem list, is the
    // accepted baseline. The steps below change one thing at a time from here.
    engine::CertificateReport report{.certificate = authority.Root(), .chain = {{authority.Root(), {}}}};
    EXPECT_TRUE(CertificateValidation::Validate(report));
    report.chain[0].problems = {{ChainProblem::Kind::UntrustedRoot, "self-signed"},
                                {ChainProblem::Kind::NotTimeValid, "expired"}};
    EXPECT_FALSE(CertificateValidation::Validate(report));
    // The line joins the kinds with commas, then gives the first problem's own text after a blank
    // line.
    EXPECT_EQ(Logged::Take("Failing certificate validation due to UntrustedRoot, NotTimeValid\n\nself-signed"), 1);
    report.chain[0].problems.clear();
    // The chain's problems were cleared just before, so the name mismatch alone must be enough to
    // fail the check.
    report.nameMismatch = true;
    EXPECT_FALSE(CertificateValidation::Validate(report));
}

}  // namespace
}  // namespace kvr::testing
