/*
 * Writes small JSON and text files into a temporary package, builds or loads objects from them and
 * checks the result. Gear and Recipe are the component and the asset that the JSON names, and
 * their Describe functions decide which members it can set. The tests go from references and reuse
 * of files over compact layouts and error messages to unloading, zipped bundles, plain field JSON
 * and the search order of asset folders. Files are written before the load or build that reads
 * them.
 */
#include "engine/assets/content_bundle.h"
#include "engine/assets/resources.h"
#include "engine/launch.h"
#include "engine/scene/instantiate.h"
#include "engine/types/field_data.h"
#include "engine/types/type_registry.h"
#include "support/engine/zip.h"
#include "support/engine_test.h"

namespace kvr::engine {
namespace {

using kvr::testing::Zip;
using kvr::testing::Logged::Take;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

enum class Metal { Tin, Brass };
// Makes the enumerators' names known at run time, so that JSON can say "Brass".
BOOST_DESCRIBE_ENUM(Metal, Tin, Brass)

struct Recipe : Asset {
    static void Describe(Type<Recipe>& type) { type.Base<Asset>().Field("metal", &Recipe::metal); }

    Metal metal = Metal::Tin;
};

struct Gear : Component {
    static void Describe(Type<Gear>& type) {
        type.Base<Component>()
            .Field("teeth", &Gear::teeth)
            .Field("label", &Gear::label)
            .Field("drives", &Gear::drives)
            .Field("recipe", &Gear::recipe)
            .Field("turned", &Gear::turned)
            .Operation("Turn", &Gear::Turn);
    }

    // Adds up instead of overwriting, so a call that comes twice shows in the total.
    void Turn(int steps) { turns += steps; }

    int teeth = 8;
    std::string label;
    std::vector<Ref<Gear>> drives;
    Ref<Recipe> recipe;
    Event<int> turned;
    // Left out of Describe, so JSON cannot set it; it changes through Turn alone.
    int turns = 0;
};

// A plain struct without a base or a registration, which is all that FieldJson needs.
struct Ledger {
    static void Describe(Type<Ledger>& type) {
        type.Field("metal", &Ledger::metal).Field("counts", &Ledger::counts).Field("open", &Ledger::open);
    }

    Metal metal = Metal::Tin;
    std::vector<int> counts;
    bool open = true;
};

class AssetsTest : public kvr::testing::EngineTest {
protected:
    AssetsTest() { Types::Register<Gear, Recipe>(); }

    // The path starts below the root, and both the object and its Gear must exist, since the
    // result is dereferenced unchecked.
    static Gear& gearAt(const Ref<SceneObject>& root, std::string_view path) {
        return *root->transform().Find(path)->GetComponent<Gear>();
    }
};

TEST_F(AssetsTest, ReferencesAndWiringInsideACopyLeadIntoTheCopy) {
    WriteAsset("brass.json", R"({"type": "Recipe", "metal": "Brass"})");
    // The root's event has two listeners: the hand's Turn, which gets the raised number, and the
    // root's own Turn, which gets the fixed 100.
    WriteAsset("clock.json", R"({"Gear": {"drives": ["hand", "@clock"], "recipe": "brass",
        "turned": [{"call": "Turn", "on": "hand"}, {"call": "Turn", "with": 100}]},
        "children": [{"name": "hand", "Gear": {"turned": "Turn", "recipe": {"metal": "Brass"}}}]})");
    const Ref<Gear> original = Resources::Load<Gear>("clock");
    const Ref<Gear> copy = Instantiate(original);
    Gear& hand = gearAt(copy->sceneObject(), "hand");
    // Raised on the copy: its hand turns by 3 and the copy itself by 100. Wiring that still led to
    // the original would leave turns there.
    copy->turned.Raise(3);

    EXPECT_EQ(hand.turns, 3);
    EXPECT_EQ(copy->turns, 100);
    EXPECT_EQ(original->turns, 0);
    EXPECT_TRUE(copy->drives.at(0) == &hand);
    // An asset named by its file is shared between the original and the copy, unlike the child
    // objects, which are copied.
    EXPECT_TRUE(copy->recipe == Resources::Load<Recipe>("brass"));
    EXPECT_EQ(hand.recipe->metal, Metal::Brass);
    // What Load returns is a template that is not active in any scene; Instantiate makes the
    // object to use.
    EXPECT_FALSE(original->sceneObject().ActiveInHierarchy());
}

TEST_F(AssetsTest, FilesAreReusedWithParametersOverridesAndTheTheme) {
    // A value that starts with a dollar sign names a theme entry or a parameter, and a doubled
    // sign stands for the sign itself, so "$$5" reads "$5".
    WriteAsset("theme.json", R"({"large": 40, "heavy": {"teeth": "$large", "label": "$$5"}})");
    WriteAsset("wheel.json",
               R"({"parameters": {"n": 1}, "Gear": {"teeth": "$n", "label": "wheel ${n}", "drives": ["pin"]},
        "children": [{"name": "hub", "children": [{"name": "pin", "Gear": {}}]}]})");
    // The repeated entry counts index from 0 and number from 1, so w1 gets n = 2 and the label
    // "wheel 2". The big wheel passes no n and keeps the default 1, while its override reaches the
    // pin two levels down and fills it from the theme's "heavy".
    const auto root = Build(R"({"children": [
        {"each": 2, "name": "w${index}", "use": "wheel", "with": {"n": "$number"}},
        {"name": "big", "use": "wheel", "Gear": {"label": "own", "drives": [{"each": 2, "as": "w${index}"}]},
         "override": {"pin": {"Gear": {"$": "heavy"}}}}]})");

    EXPECT_EQ(gearAt(root, "w1").label, "wheel 2");
    // The name "pin" occurs in three wheels, and each use of the file resolves it within its own.
    EXPECT_TRUE(gearAt(root, "w1").drives.at(0) == &gearAt(root, "w1/hub/pin"));
    EXPECT_EQ(gearAt(root, "big").teeth, 1);
    EXPECT_EQ(gearAt(root, "big").label, "own");
    EXPECT_TRUE(gearAt(root, "big").drives.at(1) == &gearAt(root, "w1"));
    EXPECT_EQ(gearAt(root, "big/hub/pin").teeth, 40);
    EXPECT_EQ(gearAt(root, "big/hub/pin").label, "$5");
}

TEST_F(AssetsTest, APhoneTakesTheCompactEntriesOfTheThemeAndOfEachFile) {
    WriteAsset("theme.json", R"({"large": 40, "small": 20, "compact": {"large": 60}})");
    WriteAsset("brass.json", R"({"type": "Recipe", "metal": "Brass"})");
    WriteAsset("wheel.json", R"({"Gear": {"teeth": "$large", "label": "wheel"}, "compact": {"Gear": {"label": "small"}},
        "children": [{"name": "pin", "Gear": {"teeth": "$small", "compact": {"teeth": 4}}}]})");
    // The compact part renames the pin, so the name under which it is found tells whether that
    // part was applied.
    const std::string scene =
        R"({"use": "wheel", "Gear": {"recipe": "brass"}, "compact": {"override": {"pin": {"name": "peg"}}}})";
    // A laptop, a phone of 6.4 inches, a monitor of that many pixels, and a phone whose density is unknown.
    const std::tuple<Vector2Int, float, int, std::string, const char*> cases[] = {
        {{1280, 720}, 96, 40, "wheel", "pin"},
        {{2340, 1080}, 400, 60, "small", "peg"},
        {{2340, 1080}, 96, 40, "wheel", "pin"},
        {{400, 240}, 0, 60, "small", "peg"},
    };
    for (const auto& [size, dpi, teeth, label, pin] : cases) {
        // The display is set before the build, which picks the entries by it. Compact and full
        // cases alternate, so values resolved for one must not linger in the next.
        device->display.size = size;
        device->display.dpi = dpi;
        const auto root = Build(scene);
        EXPECT_EQ(root->GetComponent<Gear>()->teeth, teeth) << size.x << " at " << dpi;
        EXPECT_EQ(root->GetComponent<Gear>()->label, label) << size.x << " at " << dpi;
        EXPECT_TRUE(root->GetComponent<Gear>()->recipe) << size.x << " at " << dpi;
        ASSERT_TRUE(root->transform().Find(pin)) << size.x << " at " << dpi;
        // A compact theme gives 60 for "large", which marks the phone here. The pin then has its
        // own compact 4, and otherwise the theme's "small", 20.
        EXPECT_EQ(gearAt(root, pin).teeth, teeth == 60 ? 4 : 20);
    }
}

TEST_F(AssetsTest, FaultyFilesFailWithTheFileAndThePlace) {
    WriteAsset("loop.json", R"({"children": [{"use": "loop"}]})");
    WriteAsset("plain.json", "{}");
    // Each faulty JSON stands with a part of its message. The three nested repeats ask for 1000 *
    // 1000 * 1000 objects and must be refused by their count, and 5000000000 does not fit a 32-bit
    // int.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"name": "a", "Cog": {}})", R"(.json > a: There is no type "Cog")"},
        {R"({"name": "a", "children": [{"name": "b", "Gear": {"tooth": 1}}]})",
         R"(a/b > Gear: Gear has no field "tooth")"},
        {R"({"Gear": {"teeth": "many"}})", "Gear > teeth: Expected"},
        {R"({"Gear": {"teeth": 5000000000}})", "out of range"},
        {R"({"Gear": {"drives": ["ghost"]}})", R"(drives: There is no object "ghost")"},
        {R"({"Gear": {"drives": ["x"]}, "children": [{"name": "x"}, {"name": "x"}]})", "several objects"},
        {R"({"Gear": {"recipe": "../../etc/passwd"}})", "There is no Recipe"},
        {R"({"Gear": {"turned": "Spin"}})", R"(has the operation "Spin")"},
        {R"({"Recipe": {}})", "not a component"},
        {R"({"use": "loop"})", "includes itself"},
        {R"({"use": "plain", "with": {"n": 1}})", R"(no parameter "n")"},
        {R"({"children": [{"each": 1000, "children": [{"each": 1000, "children": [{"each": 1000}]}]}]})", "too large"},
        {R"({"name": )", "line 1"},
    };
    for (const auto& [json, message] : cases) {
        EXPECT_THAT([&] { Build(json); }, ThrowsMessage<DataException>(HasSubstr(message)));
    }
    // Load treats a faulty file differently from Build: it returns nothing and logs one line
    // instead of throwing.
    EXPECT_FALSE(Resources::Load<SceneObject>("loop"));
    EXPECT_EQ(Take("loop.json"), 1);
}

TEST_F(AssetsTest, ResourcesThatAreMissingOfAnotherTypeOrOutsideAreSilentlyAbsent) {
    WriteAsset("notes.txt", "hello");
    // This file does exist, so finding nothing below is due to where it lies.
    const auto secret = folder.Write("secret.txt", "no");
    EXPECT_EQ(Resources::Load<TextAsset>("notes")->text, "hello");
    EXPECT_FALSE(Resources::Load<Recipe>("notes"));
    for (const std::string& path : {std::string("none"), std::string("../secret.txt"), secret.string()}) {
        EXPECT_FALSE(Resources::Load<TextAsset>(path)) << path;
    }
}

TEST_F(AssetsTest, OnlyUnreferencedAssetsAreUnloaded) {
    const Ref<Recipe> held = Asset::Create<Recipe>();
    // The temporary reference ends with this statement, and a weak pointer keeps nothing alive, so
    // this asset is free to go.
    const std::weak_ptr<Object> unused = Asset::Create<Recipe>()->weak_from_this();
    const Task<> unloading = Resources::UnloadUnused();
    Step();
    EXPECT_TRUE(unloading.IsCompleted() && held && unused.expired());
}

TEST_F(AssetsTest, ABundleBuildsOnThePackageAndItsCopiesOutliveIt) {
    WriteAsset("wheel.json", R"({"Gear": {"teeth": 12}})");
    ContentBundle bundle(Zip({{"panels/BigWheel.json", R"({"use": "wheel"})"}}));
    // The entry is found without its folder and extension and regardless of case, and its "wheel"
    // comes from the package.
    const Ref<Gear> wheel = bundle.LoadNamed<Gear>("bigwheel");
    const Ref<Gear> copy = Instantiate(wheel);
    bundle.DestroyLoaded();
    EXPECT_FALSE(wheel);
    EXPECT_EQ(copy->teeth, 12);
}

TEST_F(AssetsTest, UnsoundBundlesAreRefused) {
    const std::string sound = Zip({{"a.txt", "abcdefgh"}});
    std::string flipped = sound;
    // A local header of 30 bytes and the name's five letters put the data at 35 when there is no
    // extra field, so byte 38 lies inside the content, which then no longer matches its checksum.
    flipped[38] ^= 1;
    std::string huge = sound;
    // The uncompressed size stands 24 bytes into the central directory's record. These
    // little-endian bytes claim 2147483647 for an entry of eight.
    huge.replace(huge.find("PK\1\2") + 24, 4, "\xff\xff\xff\x7f");
    for (const std::string& zip : {std::string(), std::string("garbage"), sound.substr(0, sound.size() / 2), flipped,
                                   huge, Zip({{"../a.txt", ""}}), Zip({{"/a.txt", ""}})}) {
        EXPECT_THROW(ContentBundle{zip}, FormatException);
    }
}

TEST(FieldJsonTest, WritesFieldsInOrderAndKeepsThoseThatAreAbsent) {
    // Fields come in the order of Describe, and an enumerator is written as its number.
    EXPECT_EQ(FieldJson::Write(Ledger{Metal::Brass, {1, 2}, false}), R"({"metal":1,"counts":[1,2],"open":false})");
    // The unknown "other" is skipped, and the absent "open" keeps the member's default, true.
    const auto ledger = FieldJson::Read<Ledger>(R"({"counts": [7], "other": 1})");
    EXPECT_THAT(ledger.value().counts, ElementsAre(7));
    EXPECT_TRUE(ledger.value().open);
    // Blank text is no value rather than an error, whereas JSON that is not an object throws.
    EXPECT_FALSE(FieldJson::Read<Ledger>(" \n"));
    EXPECT_THROW(FieldJson::Read<Ledger>("[1]"), FormatException);
}

}  // namespace
}  // namespace kvr::engine

namespace kvr::engine {
namespace {

using AppAssetFolders = kvr::testing::EngineTest;

// Each name lies in one place fewer than the one before: "shared" in the package and the first
// folder, "own" in both folders, "late" in the second alone. The text that is loaded tells which
// place won.
TEST_F(AppAssetFolders, AreSearchedAfterThePackageInTheirOrder) {
    folder.Write("package/shared.txt", "package");
    folder.Write("first/shared.txt", "first");
    folder.Write("first/own.txt", "first");
    folder.Write("second/own.txt", "second");
    folder.Write("second/late.txt", "second");
    const AppDefinition app{.firstScene = "Main",
                            .registerTypes = [] {},
                            .assetFolders = {folder.Path() / "first", folder.Path() / "second"}};
    AddAssetFolders(app, folder.Path() / "package");
    EXPECT_EQ(Resources::Load<TextAsset>("shared")->text, "package");
    EXPECT_EQ(Resources::Load<TextAsset>("own")->text, "first");
    EXPECT_EQ(Resources::Load<TextAsset>("late")->text, "second");
}

}  // namespace
}  // namespace kvr::engine
