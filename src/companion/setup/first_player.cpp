/*
 * Handles the last setup steps: the question of who starts, the draw of a first player, and the
 * setting up of the Ordane. The draw picks a seated leader and then surrounds that face with
 * decoys. Its result is shown but not stored, so coming back to that view draws again.
 */
#include "companion/setup/first_player.h"

#include "companion/game/nectra_data_controller.h"
#include "engine/random/random.h"

namespace kvr::companion {

using namespace engine;

void NectraFirstPlayerPromptBehavior::Describe(Type<NectraFirstPlayerPromptBehavior>& type) {
    using B = NectraFirstPlayerPromptBehavior;
    type.Base<NectraSetupBehaviour>()
        .Field("expertOnlyInstructions", &B::expertOnlyInstructions)
        .Operation("Event_BeginGame", &B::Event_BeginGame)
        .Operation("Event_YesRandom", &B::Event_YesRandom)
        .Operation("Event_NoRandom", &B::Event_NoRandom);
}

void NectraFirstPlayerPromptBehavior::OnStart() {
    if (expertOnlyInstructions)
        expertOnlyInstructions->SetActive(data().difficulty == NectraDataController::HighestDifficulty);
}

void NectraRandomFirstPlayerPromptBehavior::Describe(Type<NectraRandomFirstPlayerPromptBehavior>& type) {
    using B = NectraRandomFirstPlayerPromptBehavior;
    type.Base<NectraSetupBehaviour>()
        .Field("chosenLeaderName", &B::chosenLeaderName)
        .Field("leaderSprites", &B::leaderSprites)
        .Field("selectedImage", &B::selectedImage)
        .Field("slotImages", &B::slotImages)
        .Operation("Event_Continue", &B::Event_Continue);
}

void NectraRandomFirstPlayerPromptBehavior::OnStart() {
    // Emptied first because showDecoys compares neighbouring slots, and a sprite left over from
    // the scene would count as a neighbour.
    for (const Ref<Image>& slot : slotImages) slot->sprite = nullptr;
    const Leaders seated = data().SeatedLeaders();
    const NectraLeaders first = seated.at(Random::Range(0, static_cast<int>(seated.size())));
    selectedImage->sprite = EntryOf(first, leaderSprites);
    chosenLeaderName->text = LocalizedNameOf(first);
    // Has to follow the choice of selectedImage's sprite, which showDecoys takes out of its pool
    // and also meets as a neighbour.
    showDecoys();
}

void NectraRandomFirstPlayerPromptBehavior::showDecoys() {
    // Decoys are drawn from every leader but the chosen one, so the reel does not give the draw away.
    std::vector<Ref<Sprite>> pool = leaderSprites;
    std::erase(pool, selectedImage->sprite);
    for (std::size_t i = 0; i < slotImages.size(); ++i) {
        if (slotImages[i] == selectedImage) continue;
        if (pool.empty()) pool = leaderSprites;
        std::size_t drawn = Random::Range(0, static_cast<int>(pool.size()));
        // Avoids the same face twice in a row, with the last slot wrapping round to the first.
        // Slots fill upwards, so the next one holds a sprite only if it is the chosen image or,
        // for the last slot, slot 0. On a match the following sprite is taken: in a pool of four,
        // 3 becomes 0.
        if (slotImages[(i + 1) % slotImages.size()]->sprite == pool[drawn]) drawn = (drawn + 1) % pool.size();
        slotImages[i]->sprite = pool[drawn];
        // Each sprite used leaves the pool, so decoys do not repeat until it has run out.
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(drawn));
    }
}

void NectraOrdaneSetupPromptBehavior::Describe(Type<NectraOrdaneSetupPromptBehavior>& type) {
    type.Base<NectraSetupBehaviour>().Operation("Event_BeginGame", &NectraOrdaneSetupPromptBehavior::Event_BeginGame);
}

void NectraOrdaneSetupPromptBehavior::Event_GoBack() {
    // Event_NoRandom opens this prompt with true, and the draw's Event_Continue with false. Cast
    // to a reference, a prompt of another type throws instead of giving null.
    const bool backToStart = dynamic_cast<NectraOrdaneSetupPrompt&>(Prompt()).BackToStart;
    backToStart ? goTo<NectraFirstPlayerPrompt>() : goTo<NectraRandomFirstPlayerPrompt>();
}

}  // namespace kvr::companion
