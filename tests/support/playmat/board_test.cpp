/*
 * Builds a mirror of one playmat with two containers and their pieces, binds the scene's views to
 * it, and turns piece numbers into views and screen points. DealBoard has to run first, since the
 * look-ups read the mirror and the containers that it sets.
 */
#include "support/playmat/board_test.h"

#include <fmt/core.h>

#include "engine/drawing/camera.h"
#include "match/entities/entities_provider.h"

namespace kvr::testing {

using namespace engine;

namespace {

/// Pieces lie this far apart, in world units along x.
constexpr float Spacing = 220;

}  // namespace

PlaymatBoardTest::PlaymatBoardTest() = default;

// The number fills the first group, padded to eight digits: 10 gives
// 00000010-0000-0000-0000-0000000000c0.
core::EntityID PlaymatBoardTest::Id(int number) {
    return core::EntityID(fmt::format("{:08}-0000-0000-0000-0000000000c0", number));
}

void PlaymatBoardTest::DealBoard(int handCount, int marketCount) {
    LoadScene();
    mirror = std::make_shared<match::SimpleEntities>(std::vector<core::AccountID>{}, nullptr);
    mirror->Playmat = mirror->Add(Id(0), std::nullopt, std::nullopt);
    mirror->Add(Id(1), std::nullopt, Id(0));
    mirror->Add(Id(2), std::nullopt, Id(0));
    // Hand ids start at 10 and market ids at 30, so a hand of more than 20 would run into the
    // market's.
    for (int i = 0; i < handCount; ++i) mirror->Add(Id(10 + i), std::nullopt, Id(1));
    for (int i = 0; i < marketCount; ++i) mirror->Add(Id(30 + i), std::nullopt, Id(2));
    Add<match::EntitiesProvider>()->Initialize(mirror);
    hand = At<boardview::ContainerView>("Board/Hand");
    market = At<boardview::ContainerView>("Board/Market");
    pointer = At<playmat::WuxClickAndDrag>("Board/BoardServices");
    monitor = At<playmat::BoardgamePieceMonitor>("Board/BoardServices");
    hand->Init(mirror->AllEntities.at(Id(1)), nullptr);
    market->Init(mirror->AllEntities.at(Id(2)), nullptr);
    lay(market, 30, marketCount);
    Step(2);
}

void PlaymatBoardTest::lay(const Ref<boardview::ContainerView>& container, int first, int count) {
    for (int i = 0; i < count; ++i) {
        // Centres the row on x = 0: two pieces land at -110 and 110, three at -220, 0 and 220.
        const float x = (static_cast<float>(i) - static_cast<float>(count - 1) / 2) * Spacing;
        container->UpdatePosition(*Piece(first + i), core::LocalTransform({x, 0, 0}, Vector3(1), {}), i);
    }
}

// Null for a number without an entity, and also for an entity that neither container shows.
Ref<boardview::UnitView> PlaymatBoardTest::Piece(int number) const {
    const auto found = mirror->AllEntities.TryGet(Id(number));
    if (!found) return nullptr;
    for (const auto& container : {hand, market}) {
        if (const auto view = container->ViewForComponent(*found)) return view;
    }
    return nullptr;
}

// Needs a number for which Piece finds a view.
Vector2 PlaymatBoardTest::ScreenPointOf(int number) const {
    return Vector2(Camera::Main()->WorldToScreenPoint(Piece(number)->transform().Position()));
}

Vector2 PlaymatBoardTest::BareTable() const {
    return Vector2(Camera::Main()->WorldToScreenPoint({-600, 0, -100}));
}

}  // namespace kvr::testing
