/*
 * Checks how a RendererManager combines the cards that several requesters ask for into the one map
 * its table draws. Each Area writes an x position for a shared card into the map it is handed, so
 * the x that ends up in the table's drawn map tells which requester wrote last. The tests add
 * areas on chosen layers, step a frame and read that map, or ask the manager directly with
 * GetCards.
 */
#include "support/logged.h"
#include "support/ui/ui_test.h"
#include "ui/rendering/render_requester.h"

namespace kvr::ui {
namespace {

using namespace engine;

struct Table : Component, IRenderProvider, IConfigurationFactory {
    Bounds GetBoundsForData(const data::DataCompositionPtr&, const VisibilityConfiguration&) override { return {}; }
    void ApplyDataToRenderers(const VisibilityMap& cards) override { drawn = cards; }
    void PrimeConfigurations() override {}
    std::shared_ptr<VisibilityConfiguration> GetConfiguration() override {
        return std::make_shared<VisibilityConfiguration>();
    }

    VisibilityMap drawn;
};

/// Asks for its card at an x equal to its layer.
struct Area : RenderRequester {
    int Layer() const override { return layer; }
    void updateCards(VisibilityMap& cards) override {
        setVisibility(cards, card, {Vector3(x.value_or(static_cast<float>(layer)), 0, 0), Vector3(1), {}}, true);
        // Keeps the pointer itself, so that a test can compare whether two areas were handed the
        // same configuration object.
        seen = cards.at(card);
        // Calls back into the manager while it is still collecting cards from this area.
        if (alsoAsks) alsoAsks->GetCards(0);
    }

    int layer = 0;
    std::optional<float> x;
    std::shared_ptr<VisibilityConfiguration> seen;
    data::DataCompositionPtr card;
    Ref<RendererManager> alsoAsks;
};

using RendererManagerTest = testing::UiTest;

TEST_F(RendererManagerTest, TheHighestEnabledLayerHasTheLastWord) {
    const auto table = Add<Table>();
    const auto manager = table->sceneObject().AddComponent<RendererManager>();
    const auto card = data::DataComposition::Create();
    std::map<int, Ref<Area>> areas;
    // The layers come in mixed order so that registration order cannot explain the result: 3 is
    // added last, yet 5 must win.
    for (const int layer : {5, 1, 3}) {
        areas[layer] = Add<Area>();
        areas[layer]->layer = layer;
        areas[layer]->card = card;
    }
    Step();
    EXPECT_EQ(table->drawn.at(card)->Transform.position.x, 5);
    // Asking for layer 3 leaves the area on layer 5 out, so the x is 3 although 5 is drawn.
    EXPECT_EQ(manager->GetCards(3).at(card)->Transform.position.x, 3);

    areas[5]->alsoAsks = manager;
    EXPECT_THROW(manager->GetCards(5), InvalidOperationException);
    // One area is disabled and one destroyed, which covers both ways of dropping out. Only layer 1
    // remains, so the card falls back to x 1.
    areas[5]->SetEnabled(false);
    DestroyImmediate(areas[3]);
    Step();
    EXPECT_EQ(table->drawn.at(card)->Transform.position.x, 1);
}

TEST_F(RendererManagerTest, OfTwoRequestersOnOneLayerTheLaterHasTheLastWordAndRegistersOnce) {
    const auto table = Add<Table>();
    const auto manager = table->sceneObject().AddComponent<RendererManager>();
    const auto card = data::DataComposition::Create();
    std::vector<Ref<Area>> areas;
    for (const float x : {1.0F, 4.0F}) {
        areas.push_back(Add<Area>());
        areas.back()->layer = 2;
        areas.back()->x = x;
        areas.back()->card = card;
    }
    Step();
    EXPECT_EQ(table->drawn.at(card)->Transform.position.x, 4);
    EXPECT_EQ(areas[0]->seen, areas[1]->seen) << "both fill the configuration that the first one made";

    // A second registration changes nothing: the first area does not move behind the other.
    manager->Register(areas[0]);
    EXPECT_EQ(testing::Logged::Take("Area registered twice!"), 1);
    Step();
    // Had the first area moved behind the second, its x of 1 would be drawn here.
    EXPECT_EQ(table->drawn.at(card)->Transform.position.x, 4);
}

}  // namespace
}  // namespace kvr::ui
