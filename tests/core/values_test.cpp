/*
 * Pins down the small value helpers of the core layer: ids, error records, enum and type
 * conversion, list and dictionary helpers, comparers, time arithmetic and platform tokens. The
 * tests feed short literals to a helper and compare the answer with a value worked out by hand,
 * often packed into one number so that a single comparison covers result, call counts and sizes.
 * Order matters in two places: table rows that share counters run from top to bottom, and lazy
 * sequences are built first and read their source only when ToList walks them.
 */
#include <map>
#include <set>

#include "core/accounts/platform_token.h"
#include "core/collections/cached.h"
#include "core/collections/comparison_util.h"
#include "core/collections/list_util.h"
#include "core/errors/error_info.h"
#include "core/ids/id_kinds.h"
#include "core/time/unix_time_util.h"
#include "core/types/convert_util.h"
#include "core/types/core_utils.h"
#include "core/types/enum_util.h"
#include "engine/types/field_data.h"
#include "support/core/thrown.h"
#include "support/logged.h"

namespace kvr::core {
namespace {

using namespace engine;
using ::testing::ElementsAre;
using testing::Fails;
using Numbers = std::vector<int>;
using Selections = std::vector<Numbers>;

// The one form that ids are written in: lower case, with hyphens and no brackets.
constexpr std::string_view canonical = "12345678-9abc-def0-1234-56789abcdef0";

TEST(TypedID, ReadsFiveFormsAndWritesOne) {
    // The first text has blanks around it and capitals, and the id reads through both. IsGuid is
    // handed the trimmed text, so this test does not settle what it answers for blanks.
    for (const char* text : {" 12345678-9ABC-DEF0-1234-56789ABCDEF0\n", "123456789abcdef0123456789abcdef0",
                             "{12345678-9abc-def0-1234-56789abcdef0}", "(12345678-9abc-def0-1234-56789abcdef0)",
                             "{0x12345678,0x9abc,0xdef0,{0x12,0x34,0x56,0x78,0x9a,0xbc,0xde,0xf0}}"}) {
        EXPECT_EQ(GameID(text).ToString(), canonical);
        EXPECT_TRUE(ConvertUtil::IsGuid(Strings::Trim(text))) << text;
    }
    // Refused are the empty text, 31 digits instead of 32, a first hyphen that comes one digit
    // early, and a brace closed by a parenthesis.
    for (const char* text : {"", "123456789abcdef0123456789abcdef", "1234567-89abc-def0-1234-56789abcdef0",
                             "{12345678-9abc-def0-1234-56789abcdef0)"}) {
        EXPECT_THROW(GameID::CreateID(text), FormatException) << text;
    }
}

TEST(TypedID, TravelsInDataAsItsText) {
    GameID id;
    // The id is filled through its type description, the way a field of a larger object would be,
    // and writing it gives plain text and not an object.
    DataReader().Read(&id, TypeOf<GameID>(), canonical);
    EXPECT_EQ(WriteData(&id, TypeOf<GameID>()), Value(canonical));
}

TEST(TypedID, IgnoresItsKindAndSortsAsItsText) {
    EXPECT_EQ(EntityID(canonical), GameID(canonical));
    // The hash is the exclusive or of the id's four 32-bit words as they lie in memory. The first
    // three groups are stored low byte first, so 9abc and def0 join to def09abc; the last eight
    // bytes keep their text order, so 12 34 56 78 reads as 78563412.
    EXPECT_EQ(std::hash<EntityID>()(EntityID(canonical)), 0x12345678U ^ 0xdef09abcU ^ 0x78563412U ^ 0xf0debc9aU);
    // Random pairs, because an order taken from the raw memory words would agree with the text for
    // some ids and not for others.
    for (int i = 0; i < 50; ++i) {
        const EntityID a = EntityID::New();
        const EntityID b = EntityID::New();
        EXPECT_NE(a, b);
        EXPECT_EQ(a < b, a.ToString() < b.ToString());
    }
}

TEST(ErrorInfo, AnExceptionFailsItAndComparesByIdentity) {
    const ErrorInfo failure = TimeoutException("late");
    EXPECT_TRUE(ErrorInfo(0).Succeeded());
    // Code 0 alone means success, but an exception outweighs it.
    EXPECT_TRUE(ErrorInfo(0, failure.Exception).Failed());
    EXPECT_EQ(failure, ErrorInfo(failure.Exception));
    // Same type and same message, yet another exception object, so the two differ. The line before
    // wraps the very object that failure holds, and those are equal.
    EXPECT_NE(failure, ErrorInfo(TimeoutException("late")));
    EXPECT_TRUE(failure.ToString().starts_with("[ErrorInfo: Code=-1, Exception=TimeoutException: late"));
}

// The value below zero is declared first on purpose: Names sorts values as if they were unsigned,
// which puts -1 last, and the default is the member with value 0, not the one declared first.
enum class Locale { xx_XX = -1, en_US, en_PH };
BOOST_DESCRIBE_ENUM(Locale, xx_XX, en_US, en_PH)

std::string_view DottedName(Locale) {
    // Messages repeat this name as it stands. The localization key turns its '_' and '+' into dots
    // but leaves the member's own name alone, which gives enum.texts.Text.Set.Locale.en_PH.
    return "texts.Text_Set+Locale";
}

TEST(EnumUtil, KnowsOnlyExactMembers) {
    EXPECT_THAT(EnumUtil::Names<Locale>(), ElementsAre("en_US", "en_PH", "xx_XX"));
    EXPECT_EQ(EnumUtil::FromInt<Locale>(-1), Locale::xx_XX);
    // Case counts, so EN_PH is no member and the answer falls back to value 0, en_US.
    EXPECT_EQ(EnumUtil::ParseOrDefault<Locale>("EN_PH"), Locale::en_US);
    EXPECT_EQ(EnumUtil::GetLocalizationKey(Locale::en_PH), "enum.texts.Text.Set.Locale.en_PH");
    // Text must be a member's name; digits are refused even though 1 is the value of en_PH.
    EXPECT_THAT([] { EnumUtil::Parse<Locale>("1"); }, Fails("Could not parse to enum value: 1"));
    EXPECT_THAT([] { EnumUtil::GetName<Locale>(7); }, Fails("Invalid enum value 7 for type texts.Text_Set+Locale"));
    EXPECT_EQ(TypeConversionUtil::TryConvertTo<Locale>(std::string("en_PH")), Locale::en_PH);
    EXPECT_FALSE(TypeConversionUtil::TryConvertTo<Locale>(std::string("Bogus")));
    // The types have to match exactly: an int is not widened to long, nor is 2.5 cut to 2. Only
    // text is turned into an enum member.
    EXPECT_FALSE(TypeConversionUtil::TryConvertTo<long>(5));
    EXPECT_FALSE(TypeConversionUtil::TryConvertTo<int>(2.5));
    EXPECT_EQ(TypeConversionUtil::TryConvertTo<int>(5), 5);
    EXPECT_EQ(TypeConversionUtil::TryConvertTo<std::string>("text"), "text");
    // One warning in all carries this text, from the failed conversion of Bogus.
    EXPECT_EQ(testing::Logged::Take("Unable to convert Bogus"), 1);
}

enum class Aliased { First = 1, Second = 1, Third = 2 };
BOOST_DESCRIBE_ENUM(Aliased, First, Second, Third)

TEST(EnumUtil, MembersThatShareAValueShareTheFirstOnesName) {
    // A name is looked up from the value, and value 1 finds First before Second. First is
    // therefore listed twice, and Second cannot be parsed because no value leads to that name.
    EXPECT_THAT(EnumUtil::Names<Aliased>(), ElementsAre("First", "First", "Third"));
    EXPECT_EQ(EnumUtil::ParseOrDefault<Aliased>("First"), Aliased::First);
    EXPECT_THAT([] { EnumUtil::Parse<Aliased>("Second"); }, Fails("Could not parse to enum value: Second"));
}

TEST(ListUtil, ShuffleFollowsItsSeedAndSparesTheStart) {
    const Numbers sorted{0, 1, 2, 3, 4, 5, 6, 7};
    Numbers first = sorted;
    Numbers second = sorted;
    // The second argument is the index where shuffling starts and the third is the seed. Items 0
    // and 1 stay where they are; the other six move among themselves.
    ListUtil::Shuffle(first, 2, 42);
    ListUtil::Shuffle(second, 2, 42);
    EXPECT_EQ(first, second);
    // Holds for this seed. Another seed could happen to give the sorted order back, so changing 42
    // may need another look at this line.
    EXPECT_NE(first, sorted);
    EXPECT_THAT(std::span(first).first(2), ElementsAre(0, 1));
    EXPECT_TRUE(ListUtil::HasSameContents(first, sorted));
}

TEST(ListUtil, CountsOccurrences) {
    // One copy goes for each item to remove, and the first one found: the leading 1 is dropped,
    // the last 1 stays, and 9 matches nothing.
    EXPECT_THAT(ListUtil::Without(Numbers{1, 2, 1}, Numbers{1, 9}), ElementsAre(2, 1));
    // Equal lengths and the same distinct values are not enough; the number of copies has to agree
    // as well.
    EXPECT_FALSE(ListUtil::HasSameContents(Numbers{1, 1, 2}, Numbers{1, 2, 2}));
    Numbers held{2};
    // Items are checked against the list as it grows: 3 is appended, 2 is already held, 1 is
    // appended, and the second 3 now finds the first one.
    ListUtil::NonAllocatingUnionWith(held, Numbers{3, 2, 1, 3});
    EXPECT_THAT(held, ElementsAre(2, 3, 1));
}

TEST(ListUtil, SetsGainAnItemTheyLackAndLoseOneCopyForEachItemRemoved) {
    std::multiset<int> counted{1, 1, 2};
    // A multiset could take further copies of 1 and 2, but a union adds only what is lacking
    // altogether, so just 3 comes in.
    ListUtil::NonAllocatingUnionWith(counted, Numbers{1, 2, 3});
    EXPECT_EQ(counted, (std::multiset<int>{1, 1, 2, 3}));
    // One of the two copies of 1 goes, as does 3, while 4 is passed over. Erasing by value would
    // have taken both copies of 1 at once.
    ListUtil::NonAllocatingExceptWith(counted, Numbers{1, 3, 4});
    EXPECT_EQ(counted, (std::multiset<int>{1, 2}));
    // The first 1 removes the last copy that was left and the second finds nothing, which is no
    // error.
    ListUtil::NonAllocatingExceptWith(counted, Numbers{1, 1});
    EXPECT_EQ(counted, (std::multiset<int>{2}));

    std::set<int> plain{1};
    ListUtil::NonAllocatingUnionWith(plain, Numbers{2, 1});
    ListUtil::NonAllocatingExceptWith(plain, Numbers{1, 1});
    EXPECT_EQ(plain, (std::set<int>{2}));
    Numbers list{5, 6, 5, 5};
    // Each 5 removes the first match that is left: 5 6 5 5 becomes 6 5 5 and then 6 5.
    ListUtil::NonAllocatingExceptWith(list, Numbers{5, 5});
    EXPECT_THAT(list, ElementsAre(6, 5));
}

TEST(ListUtil, TheSmallHelpersKeepTheirRules) {
    int made = 0;
    std::shared_ptr<int> next = std::make_shared<int>(1);
    // The function counts its calls in made and returns whatever next holds at that time, so a row
    // can see whether Get made a new value or returned the held one.
    Cached<int> cached([&] { return ++made, next; });
    const std::map<std::string, int> dict{{"a", 1}};
    int defaults = 0;
    const auto seven = [&] { return ++defaults, 7; };
    int messages = 0;
    const auto text = [&](int n) { return ++messages, std::to_string(n); };
    const std::shared_ptr<int> none;

    // The rows share made, next, defaults and messages, so they depend on the ones above them. The
    // cache rows bring made to 1, then 2, then 4, the last step being two calls because a null
    // result is asked for again. Moving or adding a row changes what later rows should expect.
    const struct {
        const char* rule;
        std::function<int()> run;
        int expected;
    } rules[] = {
        {"cached once", [&] { return cached.Get(), *cached.Get() + made * 10; }, 11},
        {"cached again after invalidating", [&] { return cached.Invalidate(), *cached.Get() + made * 10; }, 21},
        {"a null result is not held",
         [&] { return cached.Invalidate(), next = nullptr, cached.Get(), cached.Get(), made; }, 4},
        {"a held key", [&] { return DictionaryUtil::GetOrElse(dict, "a", seven) + defaults * 10; }, 1},
        {"a missing key asks each time",
         [&] {
             // 134 is 7 + 7 for the two answers, 20 for two calls of the default, and 100 for a
             // map that still has one entry: the default is returned but not stored.
             return DictionaryUtil::GetOrElse(dict, "b", seven) + DictionaryUtil::GetOrElse(dict, "b", seven) +
                    defaults * 10 + static_cast<int>(dict.size()) * 100;
         },
         134},
        {"counts add up",
         [] {
             const std::map<std::string, int> sum =
                 DictionaryUtil::AddCounts(std::map<std::string, int>{{"a", 1}, {"b", 2}}, {{"b", 3}, {"c", 4}});
             // Key b is in both maps and gets 2 + 3 = 5; a and c keep 1 and 4. With three keys in
             // the sum this gives 100 + 50 + 4 + 3000 = 3154.
             return sum.at("a") * 100 + sum.at("b") * 10 + sum.at("c") + static_cast<int>(sum.size()) * 1000;
         },
         3154},
        {"a silent log asks for no message", [&] { return KVREnumerable::Log(5, text, false) + messages * 10; }, 5},
        {"a log hands its value on", [&] { return KVREnumerable::Log(6, text, true) + messages * 10; }, 16},
        {"an item found by the comparer", [] { return ListUtil::NonAllocatingIndexOf(Numbers{4, 5, 5}, 5); }, 1},
        {"no item found", [] { return static_cast<int>(ListUtil::ArrayContains(Numbers{4}, 5)); }, 0},
        {"as of another type or of nothing",
         [&] {
             // The callback must run only where the cast succeeds. The plain exception and the
             // null pointer add nothing, the runtime_error gives 1 for its answer and 1000 for the
             // call.
             int called = 0;
             const auto count = [&](std::runtime_error&) { ++called; };
             const std::shared_ptr<std::exception> plain = std::make_shared<std::exception>();
             const std::shared_ptr<std::exception> runtime = std::make_shared<std::runtime_error>("x");
             return ListUtil::As<std::runtime_error>(plain, count) * 100 +
                    ListUtil::As<std::runtime_error>(std::shared_ptr<std::exception>(), count) * 10 +
                    ListUtil::As<std::runtime_error>(runtime, count) + called * 1000;
         },
         1001},
        {"and-and of nothing", [&] { return ListUtil::AndAnd(none, [](int n) { return n + 1; }); }, 0},
        {"the first of equal best",
         [] {
             const std::vector<std::pair<char, int>> pairs{{'a', 1}, {'b', 2}, {'c', 2}};
             // The comparer sees b and c as equal at 2, so the earlier one has to be kept. The
             // character is compared as its integer code to fit the table's type.
             return static_cast<int>(ListUtil::MaxBy(pairs, [](auto x, auto y) { return x.second - y.second; }).first);
         },
         'b'},
        {"no index in an empty sequence", [] { return ListUtil::FirstIndexOf(Numbers{}, [](int) { return true; }); },
         -1},
    };
    for (const auto& rule : rules) EXPECT_EQ(rule.run(), rule.expected) << rule.rule;
    // Takes up the message that the row with Log(6, text, true) wrote.
    testing::Logged::Take("6");
}

TEST(ListUtil, ExtremesPassOverNullsAndAskForTheDefaultOnlyWhenEmpty) {
    using Maybe = std::vector<std::optional<int>>;
    const auto nine = [] { return std::optional<int>(9); };
    EXPECT_EQ(ListUtil::MinOrElse(Maybe{std::nullopt, 3, 2, std::nullopt}, nine), 2);
    EXPECT_EQ(ListUtil::MaxOrElse(Maybe{std::nullopt, 3, 2}, nine), 3);
    // A sequence of nulls is not an empty one: the answer is null, and the default of 9 is left
    // for the case below, where there are no items at all.
    EXPECT_EQ(ListUtil::MinOrElse(Maybe{std::nullopt, std::nullopt}, nine), std::nullopt);
    EXPECT_EQ(ListUtil::MaxOrElse(Maybe{}, nine), 9);
    EXPECT_EQ(ListUtil::MinOrElse(Numbers{4, 1, 1}, [] { return 7; }), 1);
}

TEST(ListUtil, PointersAreOrderedByWhatTheyPointTo) {
    // Stored so that the addresses rise while the values do not.
    const Numbers stored{5, 1, 9, 1};
    // By address stored[0] would be least and stored[3] greatest. By value the least is 1, found
    // first at stored[1], and the greatest is 9 at stored[2]; the null takes no part.
    const std::vector<const int*> pointers{&stored[0], nullptr, &stored[1], &stored[2], &stored[3]};
    const auto none = [] { return static_cast<const int*>(nullptr); };
    const auto shared = std::vector{std::make_shared<int>(4), std::shared_ptr<int>(), std::make_shared<int>(2)};
    const auto noShared = [] { return std::shared_ptr<int>(); };
    const struct {
        const char* rule;
        const void* found;
        const void* expected;
    } rules[] = {
        {"the least value, first of equals", ListUtil::MinOrElse(pointers, none), &stored[1]},
        {"the greatest value", ListUtil::MaxOrElse(pointers, none), &stored[2]},
        {"shared pointers too", ListUtil::MinOrElse(shared, noShared).get(), shared[2].get()},
        {"nulls only", ListUtil::MaxOrElse(std::vector<const int*>{nullptr}, none), nullptr},
    };
    for (const auto& rule : rules) EXPECT_EQ(rule.found, rule.expected) << rule.rule;
}

TEST(ListUtil, AListRemovedFromItselfIsWalkedByIndex) {
    // Removing while walking skips items. From 1 2 3, index 0 removes 1 and leaves 2 3; index 1 is
    // now 3, which leaves 2; index 2 is past the end. The results are therefore not empty, except
    // for a single item, and an iterator in place of the index would be invalidated by the first
    // removal.
    for (const auto& [items, rest] :
         std::vector<std::pair<Numbers, Numbers>>{{{1, 2, 3}, {2}}, {{7, 7}, {7}}, {{4}, {}}, {{1, 2, 3, 4}, {2, 4}}}) {
        Numbers list = items;
        ListUtil::NonAllocatingExceptWith(list, list);
        EXPECT_EQ(list, rest) << ::testing::PrintToString(items);
        Numbers same = items;
        // A union with itself finds each item already there, so the list does not grow under the
        // walk.
        ListUtil::NonAllocatingUnionWith(same, same);
        EXPECT_EQ(same, items);
    }
}

TEST(ListUtil, SelectionsComeInOrder) {
    // Selections grow from the items in source order, and a selection only takes items greater
    // than its last one. 3 has none, 1 takes 3 and then 2, and 2 takes 3. With repetition, equal
    // items are allowed too.
    EXPECT_EQ(ListUtil::Combinations(Numbers{3, 1, 2}, 2).ToList(), (Selections{{1, 3}, {1, 2}, {2, 3}}));
    EXPECT_EQ(ListUtil::CombinationsWithRepetition(Numbers{1, 2}, 2).ToList(), (Selections{{1, 1}, {1, 2}, {2, 2}}));
    // Asking for no items gives no selections, not one empty selection.
    EXPECT_TRUE(ListUtil::IsEmpty(ListUtil::Combinations(Numbers{1}, 0)));
    EXPECT_EQ(ListUtil::CartesianProduct(Selections{{1, 2}, {3, 4}}).ToList(),
              (Selections{{1, 3}, {1, 4}, {2, 3}, {2, 4}}));
    // The product of no factors is a single empty row, the start that factors are multiplied onto.
    EXPECT_EQ(ListUtil::CartesianProduct(Selections{}).ToList(), Selections(1));
    // Node 1 has children 2 and 3, and 2 has 4 and 5; nodes from 3 up are leaves. Children come
    // before their parent, from left to right.
    const auto childrenOf = [](int node) { return node < 3 ? Numbers{node * 2, node * 2 + 1} : Numbers{}; };
    EXPECT_THAT(ListUtil::PostOrderTraversal(1, childrenOf).ToList(), ElementsAre(4, 5, 2, 3, 1));
    // Only null is dropped; a present 0 stays.
    EXPECT_EQ(ListUtil::Only(std::vector<std::optional<int>>{0, std::nullopt}).ToList().size(), 1U);
}

TEST(ListUtil, LazySequencesReadNoMoreThanTheyNeedAndStartAfresh) {
    int reads = 0;
    const auto evens = ListUtil::TakeWhere(Numbers{1, 2, 4, 5, 6}, [&](int n) { return ++reads, n % 2 == 0; }, 2);
    EXPECT_EQ(reads, 0);
    EXPECT_THAT(evens.ToList(), ElementsAre(2, 4));
    EXPECT_THAT(evens.ToList(), ElementsAre(2, 4));
    // A walk stops at 4, its second match, after three reads, and never gets to 5. The second
    // ToList starts over, so there are six reads in total.
    EXPECT_EQ(reads, 6);
}

TEST(ListUtil, LazySequencesReadANamedSourceWhenWalkedAndKeepATemporaryOne) {
    Numbers list{1, 2};
    Selections factors{{1}, {3}};
    std::vector<std::shared_ptr<int>> pointers{std::make_shared<int>(1)};
    const auto always = [](int) { return true; };
    // A named source is referred to, not copied, so it has to outlive the sequence, and changes
    // made before the walk show up in it.
    const auto selected = ListUtil::SelectWhere(list, always, [](int n) { return n * 10; });
    const auto taken = ListUtil::TakeWhere(list, always, 5);
    const auto combined = ListUtil::Combinations(list, 2);
    const auto repeated = ListUtil::CombinationsWithRepetition(list, 1);
    const auto product = ListUtil::CartesianProduct(factors);
    const auto present = ListUtil::Only(pointers);
    // The temporary list dies at the end of this statement, so the sequence has to keep it itself.
    const auto kept = ListUtil::TakeWhere(Numbers{7, 8}, always, 5);

    // Changes that come after building and before walking. The new 4 gives the product a second
    // row, and of the two new pointers only the one that is not null is counted.
    list.push_back(3);
    factors[1].push_back(4);
    pointers.push_back(nullptr);
    pointers.push_back(std::make_shared<int>(2));

    EXPECT_THAT(selected.ToList(), ElementsAre(10, 20, 30));
    EXPECT_THAT(taken.ToList(), ElementsAre(1, 2, 3));
    EXPECT_EQ(combined.ToList(), (Selections{{1, 2}, {1, 3}, {2, 3}}));
    EXPECT_EQ(repeated.ToList(), (Selections{{1}, {2}, {3}}));
    EXPECT_EQ(product.ToList(), (Selections{{1, 3}, {1, 4}}));
    EXPECT_EQ(present.ToList().size(), 2U);
    EXPECT_THAT(kept.ToList(), ElementsAre(7, 8));
    EXPECT_EQ(ListUtil::CartesianProduct(Selections{{5, 6}, {7}}).ToList(), (Selections{{5, 7}, {6, 7}}));
}

TEST(ListUtil, ItsTwinsAnswerAsItDoesAndTextsCountAsCollections) {
    const auto none = std::shared_ptr<int>();
    EXPECT_TRUE(ListUtil::IsEmpty(KVREnumerable::Only(none)));
    EXPECT_THAT(KVREnumerable::PostOrderTraversal(1, [](int n) { return n < 3 ? Numbers{n + 1} : Numbers{}; }).ToList(),
                ElementsAre(3, 2, 1));
    EXPECT_EQ(KVREnumerable::AndAnd(std::optional<int>(4), [](int n) { return n * 2; }), 8);
    EXPECT_EQ(CollectionUtil::FirstIndexOf(Numbers{5, 6, 7}, [](int n) { return n > 5; }), 1);
    EXPECT_TRUE(CollectionUtil::HasSameContents(Numbers{1, 2, 2}, Numbers{2, 1, 2}));

    // Texts count as collections here, and a missing text, whether an empty optional or a null
    // pointer, is empty just like one without characters.
    const struct {
        bool empty;
        bool expected;
    } texts[] = {{CollectionUtil::IsEmpty(std::optional<std::string>()), true},
                 {CollectionUtil::IsEmpty(std::optional<std::string>("")), true},
                 {CollectionUtil::IsEmpty(static_cast<const char*>(nullptr)), true},
                 {CollectionUtil::IsEmpty(""), true},
                 {CollectionUtil::IsEmpty("a"), false},
                 {CollectionUtil::IsEmpty(std::string("a")), false},
                 {CollectionUtil::IsEmpty(Numbers{}), true}};
    for (std::size_t row = 0; row < std::size(texts); ++row) EXPECT_EQ(texts[row].empty, texts[row].expected) << row;
}

TEST(ComparisonUtil, ChainsAndTheEarliestWinsATie) {
    using namespace ComparisonUtil;
    const std::vector<std::string> words{"x", "Bb", "aa"};
    const auto longestFirst = Descending(OrderingOn<std::string>([](const std::string& word) { return word.size(); }));
    // The longest word sorts first, so MinBy picks it. Bb and aa tie at two letters, and the
    // earlier one wins.
    EXPECT_EQ(ListUtil::MinBy(words, longestFirst), "Bb");
    // The text itself now breaks the tie, by letter and not by character code: B has a lower code
    // than a, yet aa comes first.
    EXPECT_EQ(ListUtil::MinBy(words, ThenBy(longestFirst, OrderingOn<std::string>(std::identity()))), "aa");
    EXPECT_THAT([&] { ListUtil::MaxBy(std::vector<std::string>(), longestFirst); },
                Fails("No elements in IEnumerable for MaxBy"));

    const Comparer<std::string> nothing = Composed<std::string>({});
    EXPECT_EQ(nothing("x", "Bb"), 0);
    EXPECT_EQ(ThenBy(nothing, longestFirst)("x", "Bb"), 1);
    // Asked again after the chaining above: ThenBy returns a new comparer and leaves the one it
    // was given as it was.
    EXPECT_EQ(nothing("x", "Bb"), 0);
    EXPECT_LT(Composed<std::string>({nothing, longestFirst, OrderingOn<std::string>(std::identity())})("aa", "Bb"), 0);

    // An empty second comparer is accepted and adds nothing, so ties stay ties.
    const Comparer<std::string> alone = ThenBy(longestFirst, Comparer<std::string>());
    EXPECT_EQ(alone("x", "Bb"), 1);
    EXPECT_EQ(alone("aa", "Bb"), 0);
}

TEST(ComparisonUtil, DescendingNegatesTheAnswerItself) {
    // The comparer below ignores its arguments, so swapping them would leave the answer as it was;
    // only negating it passes. The least int has no positive counterpart, so it becomes the
    // greatest int instead of overflowing.
    const struct {
        int answer;
        int expected;
    } rows[] = {{5, -5},
                {-3, 3},
                {0, 0},
                {std::numeric_limits<int>::max(), -std::numeric_limits<int>::max()},
                {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}};
    for (const auto& row : rows) {
        const auto descending = ComparisonUtil::Descending<int>([&](int, int) { return row.answer; });
        EXPECT_EQ(descending(1, 2), row.expected) << row.answer;
    }
}

TEST(CoreUtils, ComparesAsTheTypeDoesAndFindsNoWindowsLayerHere) {
    const auto one = std::make_shared<int>(1);
    EXPECT_TRUE(CoreUtils::Equals(std::shared_ptr<int>(), std::shared_ptr<int>()));
    EXPECT_FALSE(CoreUtils::Equals(one, std::shared_ptr<int>()));
    // Shared pointers are compared by address, so two objects that both hold 1 are different,
    // while strings are compared by content.
    EXPECT_FALSE(CoreUtils::Equals(one, std::make_shared<int>(1)));
    EXPECT_TRUE(CoreUtils::Equals(std::optional<int>(), std::optional<int>()));
    EXPECT_FALSE(CoreUtils::Equals(std::optional<int>(0), std::optional<int>()));
    EXPECT_TRUE(CoreUtils::Equals(std::string("a"), std::string("a")));

    EXPECT_FALSE(CoreUtils::RunningInWine());
    EXPECT_THROW(CoreUtils::getWineVersion(), LibraryNotFoundException);
    EXPECT_NO_THROW(CoreUtils::AssertNotBehaviourConstructor());
}

TEST(UnixTimeUtil, CutsTowardZeroAndRefusesTimesBeyondTheCalendar) {
    using namespace UnixTimeUtil;
    // One clock tick before the epoch is less than a millisecond, and cutting toward zero makes it
    // 0. Rounding down would give -1.
    EXPECT_EQ(ToUnixTimeMilliseconds(EPOCH - DateTime::duration(1)), 0);
    EXPECT_EQ(ToUnixTimeMilliseconds(DateTimeFromMilliseconds(-1)), -1);
    // Day 435 is 12 March 1971. The expected 15 is twelve for the year plus three for March, one
    // more than the fourteen whole months gone by.
    EXPECT_EQ(ConvertMonthsToUnix(EPOCH + std::chrono::days(365 + 70)), 15);
    EXPECT_THROW(DateTimeFromMilliseconds(INT64_MAX), ArgumentOutOfRangeException);
}

TEST(PlatformToken, ItsUserEntryIsNamedByTheAttributes) {
    const auto token = FieldJson::Read<PlatformToken>(
        R"({"username": "login", "attributes": {"client": {"ScreenName": "Ann", "ScreenNameID": 1234}}})");
    // The user name is built from the client attributes, the number being joined on as text, and
    // does not come from the username field, which keeps what was read.
    EXPECT_EQ(token->GetUsername(), "Ann+1234");
    EXPECT_EQ(token->Username, "login");
    EXPECT_FALSE(token->Signature);
    // A token without attributes throws and does not answer with an empty name.
    EXPECT_THROW(PlatformToken().GetScreenName(), KeyNotFoundException);
}

}  // namespace
}  // namespace kvr::core
