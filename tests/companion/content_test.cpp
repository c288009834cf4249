/*
 * Checks the shipped assets against the code that reads them: prompts, cards and decks must load,
 * and the locales must share one set of keys. The asset tests walk folders instead of naming
 * files, so a file added there is covered without a change here. Tests that load objects from JSON
 * register the types first, while the key checks read the text files directly through keysOf. The
 * rest pins down quality tiers, attribute lookup and input validation.
 */
#include <gmock/gmock.h>

#include <regex>
#include <set>

#include "companion/quality/quality_tiers.h"
#include "companion/register_types.h"
#include "companion/startup/playden_attributes.h"
#include "companion/startup/playden_prefs.h"
#include "companion/startup/plon_input_validator.h"
#include "data/attributes/core_attributes.h"
#include "engine/assets/resources.h"
#include "engine/files/files.h"
#include "support/companion/companion_test.h"
#include "support/source_folder.h"

namespace kvr::testing {
namespace {

using namespace engine;
using namespace companion;
using namespace ::testing;
namespace fs = std::filesystem;

const fs::path assets = SourceFolder() / "assets";

// Takes the part before the first " = " of a line and skips lines that start with #. The result is
// a set, so locales compare by their keys whatever the order of their lines.
std::set<std::string> keysOf(const std::string& locale) {
    std::set<std::string> keys;
    std::istringstream lines(Files::ReadAll(assets / "Localization" / (locale + ".txt")));
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with('#') && line.find(" = ") != std::string::npos)
            keys.insert(line.substr(0, line.find(" = ")));
    }
    return keys;
}

using ShippedContentTest = CompanionTest;

TEST_F(ShippedContentTest, EveryPromptAndCardLoads) {
    RegisterAllTypes();
    for (const char* kind : {"prompts", "cards", "templates"}) {
        for (const auto& file : fs::recursive_directory_iterator(assets / kind)) {
            const std::string path = fs::relative(file, assets).string();
            // The prefix is compared as text, so a file named cards/parts_extra.json would be left
            // out too.
            if (!path.ends_with(".json") || path.starts_with("cards/parts") || path == "prompts/lookup.json") continue;
            EXPECT_TRUE(Resources::Load<SceneObject>(path)) << path;
        }
    }
}

TEST_F(ShippedContentTest, EveryDeckCanBePlayedSavedAndInspected) {
    RegisterAllTypes();
    const auto keys = keysOf("en_US");
    const auto inspector = Resources::Load<SceneObject>("prompts/inspector");
    // The inspector's slots are the children of this node, and CardCount is held to their number
    // below.
    const int slots = inspector->transform().Find("Safe/View/Scroll/Cards")->ChildCount();
    for (const auto& file : fs::directory_iterator(assets / "decks")) {
        SCOPED_TRACE(file.path().filename());
        const auto deck = Resources::Load<OrdaneDeckDefinition>("decks/" + file.path().filename().string());
        std::set<int> ids;
        for (const auto& card : deck->Cards()) {
            // insert reports false for an id already seen, so this line refuses both negative ids
            // and repeats. The value -1 marks a missing card in a saved deck and cannot be an id.
            EXPECT_TRUE(card->cardId >= 0 && ids.insert(card->cardId).second) << card->cardId;
            EXPECT_TRUE(card->UIVersion && card->Verbose && keys.contains(card->cardKey)) << card->cardKey;
        }
        // all_of is true for an empty range, so a deck without cards fails here as well.
        EXPECT_FALSE(std::ranges::all_of(deck->Cards(), [](const auto& card) { return card->IsReshuffleCard(); }));
        EXPECT_LE(deck->CardCount(), slots);
    }
}

TEST_F(ShippedContentTest, EveryLocaleHasEveryKeyThatTheAssetsName) {
    const auto english = keysOf("en_US");
    // ContainerEq works in both directions: a locale fails for a key it lacks and for one that
    // English lacks.
    for (const char* locale : {"fr_FR", "it_IT", "de_DE", "es_ES"})
        EXPECT_THAT(keysOf(locale), ContainerEq(english)) << locale;

    const std::regex wholeKey(R"re("(?:key|locKey|title|body|nextKey)": "(nectra\.[\w.]+)")re");
    for (const auto& file : fs::recursive_directory_iterator(assets)) {
        if (file.path().extension() != ".json") continue;
        const std::string text = Files::ReadAll(file);
        for (std::sregex_iterator key(text.begin(), text.end(), wholeKey), end; key != end; ++key) {
            const std::string name = (*key)[1];
            // A value may be the stem of a group of texts: nectra.example passes if
            // nectra.example.title exists.
            EXPECT_TRUE(english.contains(name) || english.contains(name + ".title")) << name << " in " << file;
        }
    }
}

TEST_F(ShippedContentTest, QualityTiersSwitchObjectsOnPhonesOnly) {
    struct Case {
        RuntimePlatform platform;
        bool lowEnd;
        std::string settings;
        bool shown;
    };
    using enum RuntimePlatform;
    const std::string high = R"("qualityRequirement": "High", "requirementType": "MatchOrHigher")";
    // On Android the High requirement hides Glow only with the low-end flag set. On Linux the flag
    // changes nothing, and ignoreFailure keeps the object shown.
    for (const Case& each :
         {Case{Android, false, high, true}, Case{Android, true, high, false}, Case{Linux, true, high, true},
          Case{Android, true, high + R"(, "ignoreFailure": true)", true},
          Case{Android, false, R"("requirementType": "MatchOrLower")", false}}) {
        device->profile.platform = each.platform;
        Restart();
        RegisterAllTypes();
        PlaydenPrefs::Get().RenderDeviceLowEnd.SetWithoutSave(each.lowEnd);
        const auto root = Build(R"({"PlaydenEnableForQuality": {"enableObjects": ["Glow"], )" + each.settings +
                                R"(}, "children": [{"name": "Glow"}]})");
        EXPECT_EQ(root->transform().Child(0).sceneObject().ActiveSelf(), each.shown) << each.settings;
    }
}

TEST(PlaydenAttributesTest, ListTheRulesEnginesKeysAndAlsoAnswerForThreeOfTheFrameworks) {
    const auto attributes = PlaydenAttributes::Definitions();
    EXPECT_EQ(attributes->All(), data::RVAttributes::DefinitionsList());
    // The CoreAttributes keys resolve although All equals the RVAttributes list, and 12345 gives
    // null.
    const std::pair<int, const data::IAttributeDefinition*> keys[] = {
        {10230, &data::RVAttributes::AccountSettings},
        {1200101, &data::RVAttributes::GeneralEvents},
        {10000, &data::CoreAttributes::ArchID},
        {979797, &data::CoreAttributes::EntityIDAttribute},
        {989898, &data::CoreAttributes::AbilityIDAttribute},
        {12345, nullptr}};
    for (const auto& [key, definition] : keys) {
        EXPECT_EQ((*attributes)[key], definition) << key;
        EXPECT_EQ(attributes->GetName(key), std::nullopt) << key;
    }
    EXPECT_EQ(&attributes->GetAttributeType(10000), &data::CoreAttributes::ArchID.ValueType());
    // Checked between the two lookups, so the entry counted below can come only from the unknown
    // key.
    EXPECT_EQ(Logged::Take("Unknown attribute"), 0);
    EXPECT_EQ(&attributes->GetAttributeType(12345), &TypeOf<Value>()) << "an unknown key may hold anything";
    EXPECT_EQ(Logged::Take("Unknown attribute 12345"), 1);
}

TEST_F(ShippedContentTest, TheInputValidatorAdmitsListedCharactersOnly) {
    const auto validator = Asset::Create<PlonInputValidator>();
    // Without a list 'A' is admitted. With one, an unlisted character becomes the null character.
    EXPECT_EQ(validator->Validate("", 0, U'A'), U'A');
    validator->validCharacters = Asset::Create<TextAsset>("abcé");
    EXPECT_EQ(validator->Validate("", 0, U'é'), U'é');
    EXPECT_EQ(validator->Validate("", 0, U'A'), U'\0');
}

}  // namespace
}  // namespace kvr::testing
