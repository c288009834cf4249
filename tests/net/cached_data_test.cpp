/*
 * Runs a cached data provider between a fake server and an abilities source, with an in-memory
 * cache in place of a stored one. Diffs of checksummed groups come in, are written to the cache,
 * and the cached groups are replayed as ordinary messages that fill the abilities. Tests read the
 * result as a string of ability numbers and the failures as a list of error codes. With the cache
 * switched off, the groups reach the abilities directly.
 */
#include <fmt/core.h>

#include "net/abilities/abilities.h"
#include "net/cache/cached_data_provider.h"
#include "support/logged.h"
#include "support/net/handled_errors.h"
#include "support/net/session_test.h"

namespace kvr::net {
namespace {

using namespace engine;
using namespace kvr::testing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct MemoryCache : Component, IDataCacheRepository {
    bool Enabled() const override { return on; }
    void SetEnabled(bool value) override { on = value; }
    // The diff is stored before the outcome is returned, so a test that sets writeOutcome gets a
    // reported failure although the group is already in memory.
    core::ErrorInfo Write(const ChecksumDiff& diff) override {
        ChecksumDiffUtil::ApplyDiff(stored, diff);
        // Groups marked as deleted are dropped here, so neither the checksums nor the cached diff
        // still contain them.
        std::erase_if(stored.ChecksumDiffs, std::mem_fn(&ChecksumDiffInfo::IsDeleted));
        return writeOutcome;
    }
    GroupChecksums GetChecksums(const std::string&, core::ErrorInfo&) override {
        return ChecksumDiffUtil::GetChecksums(stored);
    }
    ChecksumDiff GetCachedDiff(const std::string&, core::ErrorInfo&) override { return stored; }
    core::ErrorInfo Clear() override { return {}; }
    core::ErrorInfo Clear(const std::string&) override { return {}; }

    bool on = true;
    ChecksumDiff stored;
    core::ErrorInfo writeOutcome;
};

struct Factory : IAbilityFactory {
    AbilityPtr Create(const core::AbilityID& id, const data::ReadOnlyAttributes& attributes) override {
        return std::make_shared<AbilityComponent>(id, attributes);
    }
};

/// A group that holds the one ability of that number.
std::string group(char name, int ability) {
    // The ability number doubles as the checksum: group('b', 4) has key b, checksum 4 and a
    // message that lists ability #4. Doubled braces come out of the format as single ones.
    return fmt::format(R"({{"groupKey":"{}","ckSum":"{}","newData":{}}})", name, ability,
                       Envelope("AllAbilitiesFound", fmt::format(R"({{"abilities":[[#{},[]]]}})", ability)));
}

std::string deleted(char name) {
    // A deleted group is told by its checksum text alone and carries no data.
    return fmt::format(R"({{"groupKey":"{}","ckSum":"Deleted"}})", name);
}

class CachedAbilities : public SessionTest {
protected:
    CachedAbilities() {
        // The member initializers below have run by now, so the cache is in the scene and the
        // error list exists before the provider is added and the session connects.
        Add<CachedDataProvider>()->ErrorHandler = errors;
        Connect();
    }

    // In xOfY the first number is the part's index and the second the last index, so "[0,1]" and
    // "[1,1]" together make one diff. The default, null, is a diff that is whole by itself.
    void receiveDiff(const std::string& groups, const std::string& xOfY = "null") {
        Receive("ChecksumDiff", fmt::format(R"({{"dataType":"T","ckSumDiff":[{}],"xOfY":{}}})", groups, xOfY));
    }

    /// The abilities' numbers.
    std::string loaded() const {
        if (!abilities.Initialized()) return "none";
        std::string numbers;
        // Takes the last character of each identifier in the order of the data, so the tests keep
        // to ability numbers of one digit.
        for (const auto& [id, ability] : abilities.Data()) numbers += id.ToString().back();
        return numbers;
    }

    Ref<MemoryCache> cache = Add<MemoryCache>();
    std::shared_ptr<HandledErrors> errors = std::make_shared<HandledErrors>();
    HeskAbilitiesSource abilities{provider, std::make_shared<Factory>()};
};

TEST_F(CachedAbilities, EachSessionAsksWithTheCachedChecksumsAndAMatchReplaysTheCache) {
    abilities.Request();
    receiveDiff(group('a', 1) + "," + group('b', 2));
    Disconnect();
    EXPECT_EQ(loaded(), "none");
    Connect();
    // No second Request is made: the new session asks by itself, now with the checksums that the
    // first diff left in the cache.
    EXPECT_THAT(Sent(), ElementsAre(Envelope("GetAllAbilitiesList", R"({"optionalChecksums":{"a":"1","b":"2"}})")));
    Receive("ChecksumMatch", R"({"dataType":"T"})");
    EXPECT_EQ(loaded(), "12");
}

TEST_F(CachedAbilities, ADiffIsReplayedWithTheUntouchedGroupsAndWithoutTheDeletedOnes) {
    receiveDiff(group('a', 1) + "," + group('b', 2) + "," + group('c', 3));
    receiveDiff(group('b', 4));
    // A replaced group moves behind the untouched ones: a with 1, c with 3, then b with 4.
    EXPECT_EQ(loaded(), "134");
    receiveDiff(deleted('a'), "[0,1]");
    // This part completes the pair, so the deletion of a and the new b take effect together and
    // leave c with 3 and b with 5.
    receiveDiff(group('b', 5), "[1,1]");
    EXPECT_EQ(loaded(), "35");
    receiveDiff(deleted('c') + "," + group('b', 6));
    EXPECT_EQ(loaded(), "6");
    EXPECT_THAT(errors->Take(), IsEmpty());
}

TEST_F(CachedAbilities, PartsAreJoinedInIndexOrderWhateverElseArrives) {
    receiveDiff(group('a', 3), "[2,2]");
    receiveDiff(group('a', 1) + "," + group('b', 9), "[0,2]");
    // Index 0 comes a second time and replaces the first arrival, which is why ability 9 is absent
    // at the end.
    receiveDiff(group('a', 1) + "," + group('b', 2), "[0,2]");
    receiveDiff(group('z', 9));
    // An index beyond the last one, a negative index, and a last index that is the largest int, to
    // which one cannot be added. None of them disturbs the parts already collected.
    for (const char* misfit : {"[3,2]", "[-1,2]", "[1,2147483647]"}) receiveDiff(group('z', 9), misfit);
    EXPECT_THAT(errors->Take(), ElementsAre(202, 203, 201, 201, 201));
    EXPECT_EQ(loaded(), "none");
    // With index 1 the parts join as a1, b2, c4, a3. The later a replaces the earlier one and
    // stands last, which gives 243.
    receiveDiff(group('c', 4), "[1,2]");
    EXPECT_EQ(loaded(), "243");
}

TEST_F(CachedAbilities, FailuresAreReportedAndReplayNothing) {
    Receive("ChecksumMatch");
    Receive("GetChecksummedDataError");
    receiveDiff(deleted('a'));
    cache->writeOutcome = 102;
    receiveDiff(group('a', 1));
    cache->SetEnabled(false);
    Receive("ChecksumMatch");
    // The codes stand in the order of the five messages above, one for each.
    EXPECT_THAT(errors->Take(), ElementsAre(103, 201, 104, 102, 101));
    EXPECT_EQ(loaded(), "none");
}

TEST_F(CachedAbilities, WithoutTheCacheDiffsPassThroughAndLocalEventsPatchTheResult) {
    cache->SetEnabled(false);
    abilities.Request();
    EXPECT_THAT(Sent(), ElementsAre(Envelope("GetAllAbilitiesList")));
    // The deleted group has nothing to pass on, and groups a and b both bring ability 1, so the
    // second one is logged as a duplicate.
    receiveDiff(deleted('z') + "," + group('a', 1) + "," + group('b', 1));
    EXPECT_EQ(Logged::Take("Duplicate abilityID: " + GuidText(1)), 1);

    const auto added = std::make_shared<AddAbilities>();
    added->Abilities = {{core::AbilityID(GuidText(2)), {}}};
    const auto removed = std::make_shared<DeleteAbilities>();
    // Ability 7 was not loaded, and removing it must do no harm.
    removed->Abilities = {core::AbilityID(GuidText(1)), core::AbilityID(GuidText(7))};
    provider->DispatchOfflineMessage(added);
    provider->DispatchOfflineMessage(removed);
    EXPECT_EQ(loaded(), "2");
}

}  // namespace
}  // namespace kvr::net
