/*
 * Pins down which writes the versioned containers count as changes and when a running walk must
 * fail. Writes to the list, set and map are laid out as table rows, and expectCounting applies
 * each to a fresh copy while a view and an iterator on that copy are open. The read-only
 * collections share a Source with its owner and show what is written through Change(). Their
 * staleness cases start a walk, write to the source and hand the walk to expectStale. Views and
 * walks have to exist before the write they are meant to notice, so the order of the steps
 * matters.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <string>

#include "data/containers/read_only_collections.h"
#include "data/containers/versioned_map.h"
#include "data/containers/versioned_set.h"
#include "data/models/versioned_value.h"

namespace kvr::data {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;
using ::testing::StrEq;
using ::testing::ThrowsMessage;
using ::testing::UnorderedElementsAre;

template <class Container>
struct Write {
    const char* name;
    std::function<void(Container&)> apply;
    bool isChange;
};

/// A change counts once and ends running iterators; any other write does neither.
template <class Container>
void expectCounting(const Container& original, const std::vector<Write<Container>>& writes) {
    for (const auto& [name, apply, isChange] : writes) {
        SCOPED_TRACE(name);
        Container container = original;
        auto view = container.AsReadOnly();
        // The iterator has to start before the write. It stands on the first element, so the
        // container passed in must not be empty, or stepping after a write that changes nothing
        // would run past the end.
        auto running = view.begin();
        apply(container);
        EXPECT_EQ(view.Version(), isChange ? 2U : 1U);
        // The view was asked just before, so this second read also shows that reading does not
        // count the same change again.
        EXPECT_EQ(container.Version(), isChange ? 2U : 1U);
        if (isChange) {
            EXPECT_THROW(++running, engine::InvalidOperationException);
        } else {
            EXPECT_NO_THROW(++running);
        }
    }
}

TEST(VersionedModel, CountsAnyNumberOfChangesBetweenTwoReadsOnce) {
    struct Model : core::VersionedModel {
        using VersionedModel::markDirty;
    } model;
    EXPECT_EQ(model.Version(), 1U);
    EXPECT_EQ(model.Version(), 1U);
    // Three marks with no read between them take the version from 1 to 2. The mark after the next
    // read gives 3.
    for (int time = 0; time < 3; ++time) model.markDirty();
    EXPECT_EQ(model.Version(), 2U);
    EXPECT_EQ(model.Version(), 2U);
    model.markDirty();
    EXPECT_EQ(model.Version(), 3U);
}

TEST(VersionedValue, CountsEachRealChangeFromZero) {
    // The version stays 0 for nullopt over the empty start, becomes 1 with the first NAN, stays 1
    // with the second, becomes 2 with 0.0F and stays 2 with -0.0F. NAN is unequal to itself under
    // ==, so a plain comparison would count the second one too.
    VersionedValue<std::optional<float>> value;
    value.SetValue(std::nullopt);
    EXPECT_EQ(value.Version(), 0U);
    value.SetValue(NAN);
    value.SetValue(NAN);
    value.SetValue(0.0F);
    value.SetValue(-0.0F);
    EXPECT_EQ(value.Version(), 2U);
}

TEST(VersionedProperty, ReportsAChangeOnceTheValueIsStored) {
    std::vector<int> seen;
    // The callback reads the property it belongs to, so the new value must be stored before the
    // callback runs; otherwise seen would hold 3 instead of 4. Writing 3 over 3 reports nothing.
    VersionedProperty<int> property([&] { seen.push_back(property.Value()); }, 3);
    property.SetValue(3);
    property.SetValue(4);
    EXPECT_THAT(seen, ElementsAre(4));
    EXPECT_THROW(VersionedProperty<int>(nullptr), engine::ArgumentNullException);
}

TEST(VersionedList, CountsOnlyChanges) {
    using List = VersionedList<int>;
    // Index 1 already holds 2, so SetAt(1, 2) is no change, while AddRange counts even when the
    // range is empty. The "own view" row makes the list its own source, so Set must not empty the
    // list before reading it. Index 3 is one past the last element, and the failed RemoveAt must
    // leave version and iterator alone.
    expectCounting<List>(
        List({1, 2, 3}),
        {{"several adds", [](List& list) { list.Add(4), list.Insert(0, 5); }, true},
         {"empty range", [](List& list) { list.AddRange({}); }, true},
         {"remove absent", [](List& list) { list.Remove(9); }, false},
         {"remove", [](List& list) { list.Remove(2); }, true},
         {"same element", [](List& list) { list.SetAt(1, 2); }, false},
         {"other element", [](List& list) { list.SetAt(1, 7); }, true},
         {"same content", [](List& list) { list.Set({1, 2, 3}); }, false},
         {"own view", [](List& list) { list.Set(list.AsReadOnly()); }, false},
         {"prefix", [](List& list) { list.Set({1, 2}); }, true},
         {"sorted already", [](List& list) { list.Sort(); }, false},
         {"sorted anew", [](List& list) { list.Sort(std::greater()); }, true},
         {"clear", [](List& list) { list.Clear(); }, true},
         {"bad index", [](List& list) { EXPECT_THROW(list.RemoveAt(3), engine::ArgumentOutOfRangeException); },
          false}});
}

TEST(VersionedList, MarkDirtyCountsBesideAPendingChange) {
    VersionedList<int> list;
    list.Add(1);
    // The add takes the version from 1 to 2 and the mark takes it to 3, so the two are not merged.
    // The view is a temporary, yet its mark reaches the list.
    list.AsReadOnly().MarkDirty();
    EXPECT_EQ(list.Version(), 3U);
}

TEST(VersionedList, ASourceThatFailsPartWayChangesNothing) {
    struct Failing {
        operator int() const { return fails ? throw engine::IOException("lost") : 7; }
        bool fails;
    };
    // The first element converts to 7 and the second throws. A list that appended while reading
    // would end as 1, 2, 7, and one that cleared itself first would lose 1 and 2.
    const std::vector<Failing> source{{false}, {true}};
    VersionedList<int> list({1, 2});
    EXPECT_THROW(list.AddRange(source), engine::IOException);
    EXPECT_THROW(list.Set(source), engine::IOException);
    EXPECT_THAT(list, ElementsAre(1, 2));
    EXPECT_EQ(list.Version(), 1U);
}

TEST(VersionedList, ItsComparerDecidesChangesButNotSearches) {
    // The comparer looks at the last digit, so 1 matches 11 and 2 matches 22, and Set({1, 2})
    // keeps the stored elements. IndexOf does not use it: 2 is not found although 22 would match.
    VersionedList<int> list({11, 22}, [](const int& a, const int& b) { return a % 10 == b % 10; });
    list.Set({1, 2});
    EXPECT_THAT(list.GetRange(1, 1), ElementsAre(22));
    EXPECT_THAT(list.FindAll([](int each) { return each < 20; }), ElementsAre(11));
    EXPECT_EQ(list.IndexOf(2), -1);
    EXPECT_THROW(list.GetRange(1, 2), engine::ArgumentOutOfRangeException);
}

TEST(VersionedList, AViewOutlivesItsListAndACopyIsApart) {
    ReadOnlyVersionedList<bool> view;
    {
        VersionedList<bool> list;
        view = list.AsReadOnly();
        list.Add(true);
        // This adds to a temporary copy. If the copy shared its elements with the list, the view
        // would count two.
        VersionedList<bool>(list).Add(false);
    }
    EXPECT_EQ(view.Count(), 1);
    EXPECT_TRUE(view[0]);
}

TEST(VersionedSet, CountsOnlyChanges) {
    using Set = VersionedSet<int>;
    // {3, 1, 2, 1} has the same members despite its order and repeat, and {1, 2, 4} differs at the
    // same size, so comparing sizes would not do. ExceptWith(set) reads the very set it removes
    // from, so it must cope with its argument changing as it works.
    expectCounting<Set>(Set({1, 2, 3}), {{"add present", [](Set& set) { set.Add(1); }, false},
                                         {"add", [](Set& set) { set.Add(4); }, true},
                                         {"remove absent", [](Set& set) { set.Remove(4); }, false},
                                         {"same members", [](Set& set) { set.Set({3, 1, 2, 1}); }, false},
                                         {"other members", [](Set& set) { set.Set({1, 2, 4}); }, true},
                                         {"union with subset", [](Set& set) { set.UnionWith({1}); }, false},
                                         {"except disjoint", [](Set& set) { set.ExceptWith({8}); }, false},
                                         {"except itself", [](Set& set) { set.ExceptWith(set); }, true},
                                         {"within superset", [](Set& set) { set.IntersectWith({1, 2, 3, 4}); }, false},
                                         {"within subset", [](Set& set) { set.IntersectWith({1}); }, true},
                                         {"clear", [](Set& set) { set.Clear(); }, true}});
}

TEST(VersionedSet, ComparesWithTheDistinctElementsOfARange) {
    const VersionedSet<int> set({1, 2});
    EXPECT_TRUE(set.IsSubsetOf({1, 2, 2}) && set.IsSupersetOf({1, 2, 2}));
    // Repeats are ignored: {1, 2, 2} stands for {1, 2}, which equals the set and so is proper in
    // neither direction. {1, 1} stands for {1}, which lacks 2 although the range is as long as the
    // set.
    EXPECT_FALSE(set.IsProperSubsetOf({1, 2, 2}) || set.IsProperSupersetOf({1, 2, 2}) || set.IsSubsetOf({1, 1}));
    EXPECT_TRUE(set.IsProperSubsetOf({1, 2, 3}) && set.IsProperSupersetOf({1, 1}));
    EXPECT_TRUE(set.Overlaps({2, 3}) && !set.Overlaps({3}));
}

using Map = VersionedMap<std::string, std::string>;

TEST(VersionedMap, CountsOnlyChanges) {
    // Set compares entries by key, so another order is no change. RemovePair("a", "2") removes
    // nothing because "a" holds "1". Add refuses an existing key, where SetAt overwrites it.
    expectCounting<Map>(
        Map({{"a", "1"}, {"b", "2"}}),
        {{"same value", [](Map& map) { map.SetAt("a", "1"); }, false},
         {"several writes", [](Map& map) { map.SetAt("a", "5"), map.SetAt("c", "3"); }, true},
         {"other order", [](Map& map) { map.Set({{"b", "2"}, {"a", "1"}}); }, false},
         {"other content", [](Map& map) { map.Set({{"a", "1"}, {"b", "3"}}); }, true},
         {"remove absent", [](Map& map) { map.Remove("c"); }, false},
         {"remove other pair", [](Map& map) { map.RemovePair("a", "2"); }, false},
         {"remove pair", [](Map& map) { map.RemovePair("a", "1"); }, true},
         {"clear", [](Map& map) { map.Clear(); }, true},
         {"duplicate", [](Map& map) { EXPECT_THROW(map.Add("a", "9"), engine::ArgumentException); }, false}});
}

TEST(VersionedMap, ItsListsFollowEveryChangeInItsOrder) {
    Map map;
    // Both lists are taken while the map is empty and are not fetched again, so what they show
    // later must come through from the map.
    auto keys = map.Keys();
    auto values = map.AsReadOnly().Values();
    for (const char* key : {"a", "b", "c"}) map.SetAt(key, "old");
    // Two writes in a row end at version 2 in the table above, while here, with the lists taken,
    // three end at 4. A change to how writes are merged has to satisfy both.
    EXPECT_EQ(map.Version(), 4U);

    map.Remove("a");
    map.Add("d", "old");
    // "d" took the slot that removing "a" had freed, so it comes first rather than last.
    EXPECT_THAT(keys, ElementsAre("d", "b", "c"));

    const auto keysVersion = keys.Version();
    const auto valuesVersion = values.Version();
    map.SetAt("b", "new");
    EXPECT_EQ(keys.Version(), keysVersion);
    EXPECT_NE(values.Version(), valuesVersion);
    EXPECT_THAT(map.AsList(), ElementsAre(Pair("d", "old"), Pair("b", "new"), Pair("c", "old")));
    EXPECT_THROW(map["a"], engine::KeyNotFoundException);
}

TEST(ReadOnlyCollections, ShowTheirOwnersCollectionLive) {
    const auto items = std::make_shared<ReadOnlyList<int>::Source>();
    const ReadOnlyList<int> list(items);
    items->Change().push_back(5);
    EXPECT_EQ(list[list.IndexOf(5)], 5);

    Map map;
    const ReadOnlyDictionary<std::string, std::string> dictionary(map.ShareEntries());
    map.Add("a", "1");
    EXPECT_THAT(dictionary, ElementsAre(Pair("a", "1")));
    EXPECT_EQ(*dictionary.Keys().begin(), "a");
    EXPECT_EQ(*dictionary.Values().begin(), "1");

    EXPECT_THAT(ReadOnlyHashSet<int>(std::unordered_set{1, 1, 2}), UnorderedElementsAre(1, 2));
}

/// Reading on and moving on both fail once the source has changed under the walk.
template <class Iterator>
void expectStale(Iterator walk) {
    const auto modified = ThrowsMessage<engine::InvalidOperationException>(
        StrEq("Collection was modified; enumeration operation may not execute."));
    // The failed read must not bring the walk up to date, since the step after it has to fail in
    // the same way. The walk is passed by value, so callers can keep theirs const and ++ still
    // compiles.
    EXPECT_THAT([&] { static_cast<void>(*walk); }, modified);
    EXPECT_THAT([&] { ++walk; }, modified);
}

TEST(ReadOnlyCollections, AWalkFailsAtItsNextStepAfterAnyWriteToTheSource) {
    using Counts = ReadOnlyDictionary<std::string, int>;
    // The current entry is "a" in a slot that the next add reuses, so the size is the same when it is removed.
    const auto plainCounts = [] {
        auto counts = std::make_shared<Counts::Source>(Counts::Source({{"a", 1}, {"b", 2}, {"c", 3}}));
        counts->Change().erase("c");
        return counts;
    };
    const std::vector<std::pair<const char*, std::function<void()>>> cases{
        {"list overwritten in place",
         [] {
             const auto items = std::make_shared<ReadOnlyList<int>::Source>(std::vector{1, 2});
             const ReadOnlyList<int> list(items);
             const auto walk = list.begin();
             items->Change()[0] = 9;
             expectStale(walk);
         }},
        {"list moved at the same size",
         [] {
             auto items = std::make_shared<ReadOnlyList<int>::Source>(std::vector{1, 2});
             // Spare capacity gives shrink_to_fit something to release. Reserving before the walk
             // starts keeps this write from being the one that ends it.
             items->Change().reserve(64);
             const ReadOnlyList<int> list(items);
             const auto walk = list.begin();
             items->Change().shrink_to_fit();
             expectStale(walk);
         }},
        {"set rehashed at the same size",
         [] {
             const auto names = std::make_shared<ReadOnlyHashSet<int>::Source>(std::unordered_set{1, 2});
             const ReadOnlyHashSet<int> set(names);
             const auto walk = set.begin();
             names->Change().rehash(256);
             expectStale(walk);
         }},
        {"map overwritten in place",
         [&] {
             const auto counts = plainCounts();
             const Counts dictionary(counts);
             const auto walk = dictionary.begin();
             counts->Change().at("a") = 5;
             expectStale(walk);
         }},
        {"keys and values of a map that grew",
         [&] {
             const auto counts = plainCounts();
             const Counts dictionary(counts);
             const auto keys = dictionary.Keys();
             const auto values = dictionary.Values();
             const auto keyWalk = keys.begin();
             const auto valueWalk = values.begin();
             counts->Change().Add("d", 4);
             expectStale(keyWalk);
             expectStale(valueWalk);
         }},
        {"map with an add and the current entry removed",
         [&] {
             const auto counts = plainCounts();
             const Counts dictionary(counts);
             const auto walk = dictionary.begin();
             counts->Change().Add("d", 4);
             // The size goes from 2 to 3 and back to 2, so comparing sizes would miss both writes,
             // and the entry the walk stands on is gone.
             counts->Change().erase("a");
             expectStale(walk);
         }},
        {"versioned map overwritten",
         [] {
             Map map({{"a", "1"}, {"b", "2"}});
             const ReadOnlyDictionary<std::string, std::string> dictionary(map.ShareEntries());
             const auto walk = dictionary.begin();
             map.SetAt("a", "5");
             expectStale(walk);
         }},
        {"versioned map with an add and the current entry removed",
         [] {
             Map map({{"a", "1"}, {"b", "2"}, {"c", "3"}});
             map.Remove("c");
             const ReadOnlyDictionary<std::string, std::string> dictionary(map.ShareEntries());
             const auto walk = dictionary.begin();
             map.Add("d", "4");
             map.Remove("a");
             expectStale(walk);
         }},
        {"versioned map replaced at the same size",
         [] {
             Map map({{"a", "1"}, {"b", "2"}});
             const ReadOnlyDictionary<std::string, std::string> dictionary(map.ShareEntries());
             const auto walk = dictionary.begin();
             // There are two entries before and after, but "b" has given way to "c".
             map.Set({{"a", "1"}, {"c", "3"}});
             expectStale(walk);
         }},
    };
    for (const auto& [name, run] : cases) {
        SCOPED_TRACE(name);
        run();
    }

    // The counterpart to the cases above: writing the value that is already there leaves the walk
    // usable, so it still reads "1" and steps from the single entry to the end.
    Map map({{"a", "1"}});
    const ReadOnlyDictionary<std::string, std::string> dictionary(map.ShareEntries());
    auto walk = dictionary.begin();
    map.SetAt("a", "1");
    EXPECT_EQ(walk->second, "1");
    EXPECT_EQ(++walk, dictionary.end());
}

TEST(ReadOnlyCollections, NeedAListOrAMapButTakeNoSetAsAnEmptyOne) {
    // The messages are matched whole and name the parameter, so renaming it in the text breaks the
    // test.
    EXPECT_THAT([] { ReadOnlyList<int>(std::shared_ptr<const ReadOnlyList<int>::Source>()); },
                ThrowsMessage<engine::ArgumentNullException>(StrEq("Value cannot be null. Parameter name: list")));
    using Dictionary = ReadOnlyDictionary<std::string, int>;
    EXPECT_THAT([] { Dictionary(std::shared_ptr<const Dictionary::Source>()); },
                ThrowsMessage<engine::ArgumentNullException>(StrEq("Value cannot be null. Parameter name: source")));
    EXPECT_TRUE(ReadOnlyHashSet<int>(std::shared_ptr<const ReadOnlyHashSet<int>::Source>()).empty());
}

}  // namespace
}  // namespace kvr::data
