/*
 * Checks how a list of data becomes child objects under a ProviderInstantiator, with and without a
 * pool behind it, and how an alert queue keeps its order and version. Show fills one list from
 * letters, hands it to the instantiator, steps the engine and reads the active children back as
 * letters. One string thus tells which items are present, in what order, and where other children
 * stand among them.
 */
#include "content/alerts/alert_queue.h"
#include "content/lists/provider_instantiator.h"
#include "support/content/content_test.h"

namespace kvr::content {
namespace {

using namespace engine;
using namespace kvr::testing;
using data::DataComposition;
using data::DataCompositionPtr;

class InstanceLists : public ContentTest {
public:
    // The scene texts below name this asset as "@item". Its SubscriptionProvider is what letterOf
    // reads the data from.
    InstanceLists() { WriteAsset("item.json", R"({"SubscriptionProvider": {}})"); }

    /// Shows the list of these letters, and answers the active children: a letter for each item, "-" for any other.
    std::string Show(const Ref<SceneObject>& view, std::string_view letters) {
        std::vector<DataCompositionPtr> chosen;
        // 'A' is the first composition and 'D' the last; at() throws for a letter past them.
        for (const char letter : letters) chosen.push_back(compositions.at(letter - 'A'));
        list->Set(chosen);
        view->GetComponent<ProviderInstantiator>()->SetModel(list);
        Step();
        std::string shown;
        for (const auto& child : view->transform().Children()) {
            // Inactive children are passed over, so they take no place in the answer.
            if (child->sceneObject().ActiveSelf()) shown += letterOf(child->GetComponent<data::SubscriptionProvider>());
        }
        return shown;
    }

private:
    // The letter is the data's position in compositions, so the third one gives 'C'. A child
    // without a SubscriptionProvider arrives here as null and gives '-'.
    char letterOf(const ItemView& item) const {
        return item ? static_cast<char>('A' + std::ranges::find(compositions, item->Data()) - compositions.begin())
                    : '-';
    }

    const std::vector<DataCompositionPtr> compositions{DataComposition::Create(), DataComposition::Create(),
                                                       DataComposition::Create(), DataComposition::Create()};
    // The same list object is handed over on each call, so a second Show changes a list the
    // instantiator already has.
    std::shared_ptr<data::VersionedList<DataCompositionPtr>> list = std::make_shared<decltype(list)::element_type>();
};

TEST_F(InstanceLists, NewItemsTakeTheirPlaceAndOldOnesStay) {
    // With an offset of 1 the items go in after the first plain child, which leaves the second one
    // at the end.
    const auto view = Build(R"({"ProviderInstantiator": {"BasicTemplate": "@item", "siblingIndexOffset": 1},
                                "children": [{}, {}]})");
    int completions = 0;
    view->GetComponent<ProviderInstantiator>()->onInstantiateComplete.Add(view.Get(), [&] { ++completions; });

    EXPECT_EQ(Show(view, "ABC"), "-ABC-");
    EXPECT_EQ(Show(view, "BCD"), "-BCD-");
    // A new order alone moves nothing: B, C and D already have their copies, and these stay where
    // they are.
    EXPECT_EQ(Show(view, "DCB"), "-BCD-");
    EXPECT_EQ(Show(view, "DCB"), "-BCD-");
    // Four calls give three completions, since repeating the same letters in the same order raises
    // none.
    EXPECT_EQ(completions, 3);
}

TEST_F(InstanceLists, PooledItemsAreReused) {
    const auto view = Build(R"({"ProviderInstantiator": {},
        "PooledSingleTemplateProvider": {"template": "@item", "maxPoolSize": -1, "initialPoolSize": 2}})");

    EXPECT_EQ(Show(view, "ABC"), "ABC");
    EXPECT_EQ(Show(view, "C"), "C");
    // D and A need copies again after only C was shown. The child count of 3 after four different
    // items proves that released copies were taken up.
    EXPECT_EQ(Show(view, "DCA"), "DCA");
    EXPECT_EQ(view->transform().ChildCount(), 3);

    // This provider never came from the pool, so handing it back is answered with a logged message
    // and no exception.
    view->GetComponent<PooledTemplateProvider>()->ReleaseTemplateInstance(Add<data::SubscriptionProvider>());
    EXPECT_EQ(Logged::Take("which was not requested from this provider."), 1);
}

TEST_F(InstanceLists, ACopyMadeForWantOfAPoolLeavesWithItsData) {
    // Answers every request with no pool, which leaves the instantiator only its own BasicTemplate
    // to copy.
    struct NoPools : PooledTemplateProvider {
        PoolPtr getTemplatePoolForData(const DataCompositionPtr&) override { return nullptr; }
    };
    const auto view = NewObject();
    view->AddComponent<NoPools>();
    const auto instantiator = view->AddComponent<ProviderInstantiator>();
    EXPECT_EQ(Show(view, "C"), "");
    EXPECT_EQ(Logged::Take("Could not find template to instantiate."), 1);

    instantiator->BasicTemplate = Add<data::SubscriptionProvider>();
    EXPECT_EQ(Show(view, "AB"), "AB");
    // A's copy has no pool to go back to, yet it must still leave the view with its data.
    EXPECT_EQ(Show(view, "B"), "B");
    EXPECT_EQ(Logged::Take("Failed to get a valid template instance for data:"), 3);
}

using Alerts = ContentTest;

TEST_F(Alerts, LeaveInTheirOrderAndOnlyChangesMoveTheVersion) {
    const auto alerts = Add<AlertQueue>();
    alerts->Enqueue({"first", "ok"});
    alerts->Enqueue({"second", "ok"});
    // Read after both Enqueue calls, so that Peek can be shown to leave the version alone and the
    // two Dequeue calls to raise it.
    const auto version = alerts->Version();
    EXPECT_EQ(alerts->Peek().Message.DisplayText(), "first");
    EXPECT_EQ(alerts->Version(), version);

    alerts->Dequeue();
    EXPECT_EQ(alerts->Dequeue().Message.DisplayText(), "second");
    EXPECT_GT(alerts->Version(), version);
    // An empty queue throws instead of handing out a blank alert.
    EXPECT_THROW(alerts->Dequeue(), InvalidOperationException);
}

}  // namespace
}  // namespace kvr::content
