/*
 * Follows an asset name on its way to a live object: Loader picks a strategy, the strategy's asset
 * loaders ask a load source, and the answer is a template, an instance, a task or nothing. Further
 * tests choose templates by flavor, make and destroy instances through components, and rank asset
 * resolvers by priority. The fixture writes three small templates for the tests to draw on.
 * Failures show as exceptions or as logged messages, which Logged::Take counts and removes, so a
 * later Take sees only what was logged since.
 */
#include "content/loading/asset_resolver.h"
#include "content/templates/instantiators.h"
#include "content/templates/template_flavors.h"
#include "support/content/content_test.h"
#include "support/core/thrown.h"

namespace kvr::content {
namespace {

using namespace engine;
using namespace kvr::testing;

class Loading : public ContentTest {
public:
    // The three templates differ in what they ask of a context: plain asks nothing, card wants
    // Card, and big wants Card with Phone absent. The position in plain lets a test tell whether a
    // copy kept it.
    Loading() {
        WriteAsset("things/plain.json", R"({"name": "Plain", "Transform": {"position": [1, 2, 3]},
                                            "TemplateByFlavorMetadata": {}})");
        WriteAsset("things/card.json", R"({"name": "Card", "TemplateByFlavorMetadata": {"metadata": "Card"}})");
        WriteAsset("things/big.json", R"({"name": "Big", "TemplateByFlavorMetadata": {"metadata": "Card, !Phone"}})");
    }
};

TEST_F(Loading, WithoutALoaderEverythingComesFromThePackage) {
    const auto parent = NewObject();
    const auto copy = Loader::LoadAndInstantiate<SceneObject>("things/plain", {parent->transform()});

    EXPECT_EQ(copy->transform().Parent(), &parent->transform());
    // Load without instantiating hands out the template itself, not a copy in the scene.
    EXPECT_TRUE(Loader::Load<TemplateByFlavorMetadata>("things/card")->sceneObject().IsTemplate());
    EXPECT_TRUE(Loader::LoadSprite("art/emblem"));
    EXPECT_FALSE(Loader::LoadSprite("art/emblem", "another"));
    EXPECT_FALSE(Loader::Load<SceneObject>("things/none"));
    // The default loader is made once, at the first use, and serves all the calls above.
    EXPECT_EQ(Logged::Take("Creating a default one for you."), 1);

    // A strategy asked for by name is not replaced by the default one, so nothing loads although
    // the asset exists.
    EXPECT_FALSE(Loader::LoadWith<SceneObject>("things/card", "Remote"));
    EXPECT_EQ(Logged::Take("Couldn't find a loader strategy named Remote when trying to load things/card."), 1);
}

TEST_F(Loading, OnlyAForcedOrUnansweredLoadWaitsForTheAsynchronousLoader) {
    // The package has this asset, so the task is filled before any step. The true in the next call
    // forces the asynchronous way for the same asset, and the missing name goes that way because
    // nothing answered it first.
    const auto unforced = Loader::LoadAsync<SceneObject>("things/card");
    const auto forced = Loader::LoadAndInstantiateAsync<SceneObject>("things/card", {}, true);
    const auto missing = Loader::LoadAsync<SceneObject>("things/none");
    EXPECT_TRUE(unforced.Result());
    EXPECT_FALSE(forced.IsCompleted() || missing.IsCompleted());

    // Both tasks need steps of the engine to finish, also the one that ends with nothing.
    ASSERT_TRUE(StepUntil([&] { return forced.IsCompleted() && missing.IsCompleted(); }));
    EXPECT_TRUE(forced.Result()->ActiveInHierarchy());
    EXPECT_FALSE(missing.Result());
}

TEST_F(Loading, ScenesComeFromTheStrategysSourceAndAnUnknownStrategyLoadsNothing) {
    for (const std::string name : {"One", "Two", "Three"}) {
        WriteAsset("scenes/" + name + ".json", R"({"children": [{"name": ")" + name + R"("}]})");
    }
    // A synchronous load is complete on return, so the additive load after it finds One in place
    // and keeps it.
    EXPECT_TRUE(Loader::LoadScene("One", LoadSceneMode::Single).IsCompleted());
    Loader::LoadScene("Two", LoadSceneMode::Additive);
    EXPECT_TRUE(Scenes::Find("One") && Scenes::Find("Two"));

    // An unknown strategy still gives a completed task, holding null, so a caller must check the
    // result before using it.
    EXPECT_FALSE(Loader::LoadSceneAsyncWith("Three", "Remote", LoadSceneMode::Single).Result());
    EXPECT_EQ(Logged::Take("Couldn't find a loader strategy named Remote when trying to load scene Three."), 1);

    // The task answers at once with the operation, not with the scene. One stays active until that
    // operation is done, and then Single mode clears out the scenes loaded before.
    const auto load = Loader::LoadSceneAsync("Three", LoadSceneMode::Single).Result();
    EXPECT_EQ(Scenes::ActiveName(), "One");
    ASSERT_TRUE(StepUntil([&] { return load->IsDone(); }));
    EXPECT_EQ(Scenes::ActiveName(), "Three");
    EXPECT_FALSE(Scenes::Find("Two"));
}

TEST_F(Loading, StrategiesComeFromSceneDataAndMayRenameAssets) {
    // Turns "card" into "things/card", so the short name loads only through a strategy that uses
    // this formatter.
    struct InThings : AssetNameFormatter {
        std::string Format(const std::string& asset, const TypeInfo&) const override { return "things/" + asset; }
    };
    const auto loader = Build(R"({"Loader": {"loaderStrategies": [
        {"lookupName": "Things", "strategy": {"type": "LoaderStrategy", "orderedAssetLoaders": [
            {"type": "AssetLoader", "loadSource": {"type": "ResourcesLoadSource"}}]}}]}})");
    // The formatter is a type local to this test, so it is put in by hand once the loader has been
    // built from scene data.
    const auto first = Loader::Instance()->loaderStrategies.at(0).strategy->orderedAssetLoaders.at(0);
    first->assetNameFormatter = Asset::Create<InThings>();

    // Things is not marked as default, so the plain "card" is looked up without the formatter and
    // not found.
    EXPECT_FALSE(Loader::Load<SceneObject>("card"));
    Loader::SetDefaultLoaderStrategy("Remote");
    EXPECT_EQ(Logged::Take("No loader strategy named Remote found to set as default."), 1);
    // The refused name left the default as it was, so the short name still finds nothing.
    EXPECT_FALSE(Loader::Load<SceneObject>("card"));
    Loader::SetDefaultLoaderStrategy("Things");
    EXPECT_EQ(Logged::Take("Setting default loader strategy to Things"), 1);
    EXPECT_TRUE(Loader::Load<SceneObject>("card"));

    // A missing source is a fault in the setup and throws, while a missing asset merely answers
    // null.
    first->loadSource = nullptr;
    EXPECT_THAT([] { Loader::Load<SceneObject>("card"); },
                Fails("Trying to perform a load operation with no loader assigned."));
    Add<Loader>();
    EXPECT_EQ(Logged::Take("Cannot have multiple Loader instances."), 1);
}

TEST_F(Loading, AFaultyStrategyStopsTheLoadersStartWithItsReason) {
    // Each row pairs a list of strategies with the one message it must log.
    const std::pair<std::string, std::string> rows[] = {
        {R"([{"lookupName": ""}])", "Cannot have a null or empty lookup name for a loader strategy."},
        {R"([{"lookupName": "Default"}])", "Cannot use the default load strategy name Default as a lookup name."},
        {R"([{"lookupName": "A"}, {"lookupName": "A"}])", "Cannot have multiple loader strategies named A."},
        {R"([{"lookupName": "A", "isDefault": true}, {"lookupName": "B", "isDefault": true}])",
         "Cannot have multiple loader strategies defined as the default."},
    };
    for (const auto& [strategies, message] : rows) {
        const auto built = Build(R"({"Loader": {"loaderStrategies": )" + strategies + "}}");
        EXPECT_EQ(Logged::Take(message), 1) << message;
        // The warning about a missing default would come later in the start, so its absence shows
        // that the fault stopped the start.
        EXPECT_EQ(Logged::Take("No default load strategy set"), 0) << message;
        // Destroyed at once, as a Loader still standing would make the next row's one a second
        // instance.
        DestroyImmediate(built);
    }
    // A sound strategy that is not marked as default does bring the warning, which gives the zero
    // in the loop its meaning.
    Build(R"({"Loader": {"loaderStrategies": [{"lookupName": "A"}]}})");
    EXPECT_EQ(Logged::Take("No default load strategy set"), 1);
}

TEST_F(Loading, AMisconfiguredAssetLoaderSaysWhatIsWrong) {
    const auto loader = Asset::Create<AssetLoader>();
    const auto request = LoadRequest::For<SceneObject>("things/card");
    // The mode is wrong and the source is missing at the same time, and the message names the
    // mode, so that is checked first. Each step below mends one fault and meets the next.
    loader->mode = LoaderMode::Asynchronous;
    EXPECT_THAT(
        [&] { loader->Load(request); },
        Fails<InvalidOperationException>("Asset loader is in the incorrect mode (Asynchronous) for the operation."));
    loader->mode = LoaderMode::Synchronous;
    EXPECT_THAT([&] { loader->Load(request); },
                Fails<InvalidOperationException>("Trying to perform a load operation with no loader assigned."));
    // This source is there but serves scenes, so it cannot answer a request for an object.
    loader->loadSource = Asset::Create<BuildSettingsSceneLoadSource>();
    EXPECT_THAT([&] { loader->Load(request); },
                Fails<InvalidOperationException>(
                    "Asset loader source (BuildSettingsSceneLoadSource) is invalid for the operation."));
    loader->loadSource = Asset::Create<ResourcesLoadSource>();
    EXPECT_TRUE(loader->Load(request));
}

TEST_F(Loading, ALookupHandsOutEveryFitAndEachWayOfLoadingItSaysWhatFailed) {
    WriteAsset("lookup.json", R"({"type": "TemplateByFlavorLookup", "entries": [
        ["Card, Phone", "things/gone"], ["Card", "things/card"], ["Card, !Phone", "things/big"]]})");
    const auto farm = Build(R"({"TambleBreskFarm": {"byFlavorLookup": "lookup"}})")->GetComponent<TambleBreskFarm>();
    const TemplateFlavorContext card({"Card"});
    // Card is already in the context and is kept once, so the text reads "Card, Phone".
    const TemplateFlavorContext phone = card.WithFlavors({"Phone", "Card"});
    EXPECT_EQ(card.ToString(), "Card");
    EXPECT_EQ(phone.ToString(), "Card, Phone");

    std::vector<TemplateByFlavorLookup::Entry> found;
    // GetAll adds to the vector without clearing it, so the second call's finds follow the
    // first's. Within a call they keep the order of the entries: Card alone fits card and big,
    // while Card with Phone fits gone and card.
    farm->byFlavorLookup->GetAll(card, found);
    farm->byFlavorLookup->GetAll(phone, found);
    std::vector<std::string> paths;
    for (const auto& entry : found) paths.push_back(entry.ResourcePath);
    EXPECT_THAT(paths, ::testing::ElementsAre("things/card", "things/big", "things/gone", "things/card"));

    const auto parent = NewObject();
    EXPECT_EQ(farm->GetAndInstantiateTemplate(card, {parent->transform()})->sceneObject().transform().Parent(),
              &parent->transform());
    EXPECT_TRUE(farm->GetTemplateAsync(card).Result()->sceneObject().IsTemplate());

    // Switched off, the warning of no match goes; that of a path that does not load stays, but for the task.
    farm->warnOnLookupFailure = false;
    // An empty context fits none of the three entries, so this is the case of no match.
    EXPECT_FALSE(farm->GetTemplate(TemplateFlavorContext()));
    // The entry for Card and Phone wins but its asset does not exist. There is no falling back on
    // things/card, though that entry fits too.
    EXPECT_FALSE(farm->GetAndInstantiateTemplate(phone));
    EXPECT_EQ(Logged::Take("Could not load and instanitate template: things/gone of type TemplateByFlavorMetadata."),
              1);
    const auto missing = farm->GetTemplateAsync(phone);
    ASSERT_TRUE(StepUntil([&] { return missing.IsCompleted(); }));
    EXPECT_FALSE(missing.Result());
    // The short text covers both the no match and the failed load messages, so zero means that the
    // empty context and the task were silent.
    EXPECT_EQ(Logged::Take("Could not"), 0);
}

TEST_F(Loading, TheMostSpecificTemplateThatFitsIsChosen) {
    const auto farm = Add<TambleBreskFarm>();
    farm->byFlavorLookup = Asset::Create<TemplateByFlavorLookup>();
    std::vector<std::pair<Ref<TemplateByFlavorMetadata>, std::string>> templates;
    for (const char* path : {"things/plain", "things/card", "things/big"}) {
        templates.emplace_back(Loader::Load<TemplateByFlavorMetadata>(path), path);
    }
    farm->byFlavorLookup->SetEntries(templates);

    // For Card alone, big meets two conditions and beats card with its one. Adding Phone rules big
    // out and leaves card ahead of plain. Phone alone or no flavor at all leaves only plain, which
    // asks for nothing.
    const std::pair<std::vector<std::string>, const char*> rows[] = {
        {{"Card"}, "Big"}, {{"Card", "Phone"}, "Card"}, {{"Phone"}, "Plain"}, {{}, "Plain"}};
    for (const auto& [flavors, name] : rows) {
        EXPECT_THAT(farm->Get(TemplateFlavorContext(flavors))->Name(), ::testing::StartsWith(name));
    }
}

TEST_F(Loading, AStoredLookupWarnsOfNoMatchAndOfAMissingTemplate) {
    WriteAsset("lookup.json", R"({"type": "TemplateByFlavorLookup", "entries": [["Gone", "things/gone"]]})");
    const auto farm = Build(R"({"TambleBreskFarm": {"byFlavorLookup": "lookup"}})")->GetComponent<TambleBreskFarm>();

    // Get throws when nothing fits, and the repeated A appears once in the logged text.
    EXPECT_THROW(farm->Get(TemplateFlavorContext({"A", "B", "A"})), ArgumentException);
    EXPECT_EQ(Logged::Take("Could not find match: A, B"), 1);
    // Here the entry fits but its asset is missing, which GetTemplate answers with null and a
    // message instead of an exception.
    EXPECT_FALSE(farm->GetTemplate(TemplateFlavorContext({"Gone"})));
    EXPECT_EQ(Logged::Take("Could not load template: things/gone of type TemplateByFlavorMetadata."), 1);
}

TEST_F(Loading, ATriggeredInstantiatorMakesOneInstanceAndAChildInstantiatorMany) {
    const auto object = Build(R"({"TriggeredInstantiator": {"Template": "@things/plain"},
                                  "ChildTemplateInstantiator": {"childTemplate": "@things/plain"}})");
    const auto once = object->GetComponent<TriggeredInstantiator>();
    const auto instance = once->Instantiate();
    // A second call returns the instance already made, here as one of its components.
    EXPECT_EQ(once->InstantiateAs<TemplateByFlavorMetadata>()->sceneObject().InstanceID(), instance.InstanceID());
    // The template stands at (1, 2, 3), but this instantiator puts its instance at the origin; the
    // child instantiator below keeps the template's position.
    EXPECT_EQ(instance->transform().LocalPosition(), Vector3(0));
    once->DestroyInstance();
    Step();
    EXPECT_FALSE(instance || once->Instantiated());

    const auto many = object->GetComponent<ChildTemplateInstantiator>();
    EXPECT_EQ(many->Instantiate()->transform().LocalPosition(), Vector3(1, 2, 3));
    many->Instantiate();
    EXPECT_EQ(object->transform().ChildCount(), 2);
    // The children are gone from the count right away, with no step in between.
    many->RemoveChildren();
    EXPECT_EQ(object->transform().ChildCount(), 0);

    // Asked for what the copy lacks, it answers nothing but keeps the copy, which it never counts as its instance.
    EXPECT_FALSE(many->InstantiateAs<TriggeredInstantiator>());
    EXPECT_EQ(object->transform().ChildCount(), 1);
    EXPECT_FALSE(many->Instantiated());
    // No instance is on record, so this must do nothing; the step gives a wrongly destroyed copy
    // time to vanish.
    many->DestroyInstance();
    Step();
    EXPECT_EQ(object->transform().ChildCount(), 1);
}

TEST_F(Loading, ATemplatesRuntimeDataDestroysTheCopyItMadeLast) {
    const auto container = NewObject("Container");
    RuntimeTemplateData data{.template_ = Build(R"({"use": "things/plain"})")->transform(),
                             .container = container->transform()};
    // With no instance yet, the call must simply do nothing.
    EXPECT_NO_THROW(data.DestroyInstance()) << "before any copy";
    // Only the latest copy is kept in data.instance. The next call puts its own there, so
    // DestroyInstance no longer reaches this one and it remains in the container.
    data.CreateInstance();
    const auto last = data.CreateInstance<TemplateByFlavorMetadata>();
    ASSERT_TRUE(last);
    EXPECT_EQ(data.instance, Ref(&last->transform()));
    data.DestroyInstance();
    Step();
    EXPECT_FALSE(last);
    EXPECT_EQ(container->transform().ChildCount(), 1) << "the earlier copy stays";
}

TEST_F(Loading, ATriggeredInstantiatorTakesItsSiblingIndexAndWithoutATemplateMakesNothing) {
    const auto maker = Build(R"({"TriggeredInstantiator": {"Template": "@things/plain", "siblingIndex": 1}})")
                           ->GetComponent<TriggeredInstantiator>();
    // These three are in place before the instance is made, so index 1 lies between a and b and
    // differs from the end, where a new child would otherwise land.
    for (const char* name : {"a", "b", "c"}) NewObject(name)->transform().SetParent(maker->transform());
    const auto instance = maker->Instantiate();
    ASSERT_TRUE(instance);
    EXPECT_EQ(instance->transform().SiblingIndex(), 1);
    EXPECT_EQ(maker->Instantiate(), instance);

    // No step follows, so the instance must be forgotten at once, or Instantiate would have the
    // old one to hand back in place of nothing.
    maker->DestroyInstance();
    maker->Template = nullptr;
    EXPECT_FALSE(maker->Instantiate());
    EXPECT_FALSE(maker->Instantiated());
}

TEST_F(Loading, TheResolverOfHighestPriorityThatKnowsANameGetsIt) {
    // Knows every name that starts with its prefix and answers with a text holding that prefix, so
    // the text tells which resolver was chosen. The test calls only Resolve, and the other ways of
    // loading answer with nothing.
    struct ByPrefix : IResolveAssets {
        ByPrefix(int priority, std::string prefix) : priority(priority), prefix(std::move(prefix)) {}
        int Priority() const override { return priority; }
        bool CanResolve(const std::string& asset) const override { return asset.starts_with(prefix); }
        LoadedObject Resolve(const LoadRequest&) override { return Asset::Create<TextAsset>(prefix); }
        LoadedObject ResolveAndInstantiate(const LoadRequest&, const Placement&, bool) override { return {}; }
        std::vector<LoadedObject> ResolveAll(const LoadRequest&) override { return {}; }
        AsyncOperationPtr ResolveAsync(const LoadRequest&) override { return {}; }
        AsyncOperationPtr ResolveAllAsync(const LoadRequest&) override { return {}; }
        int priority;
        std::string prefix;
    };
    AssetResolver::Register(std::make_shared<ByPrefix>(10, "a"));
    // "abc" fits both prefixes and goes to priority 20, although that resolver was registered
    // second. "ac" fits only the one with priority 10.
    AssetResolver::Register(std::make_shared<ByPrefix>(20, "ab"));
    // Priority 10 is taken, and a second resolver with the same one is refused. It is not kept
    // either, since "z" finds nobody below.
    EXPECT_THROW(AssetResolver::Register(std::make_shared<ByPrefix>(10, "z")), Exception);

    EXPECT_EQ(AssetResolver::Resolve<TextAsset>("abc")->text, "ab");
    EXPECT_EQ(AssetResolver::Resolve<TextAsset>("ac")->text, "a");
    EXPECT_FALSE(AssetResolver::Resolve<TextAsset>("z"));
}

}  // namespace
}  // namespace kvr::content
