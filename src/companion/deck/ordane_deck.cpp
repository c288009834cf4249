#include "companion/deck/ordane_deck.h"

#include "companion/deck/sovrane_churn.h"
#include "companion/game/nectra_data_controller.h"
#include "companion/game/nectra_screen_controller.h"
#include "companion/startup/playden_prefs.h"
#include "core/scene/scene_object_util.h"
#include "core/services/finder.h"
#include "engine/scene/instantiate.h"
#include "engine/time/time.h"

namespace kvr::companion {

using namespace engine;
namespace Finder = core::Finder;

namespace {

void show(const Ref<Component>& component, bool shown = true) {
    if (component) component->sceneObject().SetActive(shown);
}

void hide(const Ref<Component>& component) {
    show(component, false);
}

void attachZeroed(const Ref<OrdaneCard>& card, const Ref<Transform>& parent) {
    card->transform().SetParent(parent, Keep::Local);
    card->transform().SetLocalPosition(Vector3(0));
    card->transform().SetLocalRotation(Quaternion());
    card->transform().SetLocalScale(Vector3(1));
}

Ref<OrdaneCard> hiddenCopy(const Ref<OrdaneCard>& original, const Ref<Transform>& area) {
    const Ref<OrdaneCard> card = Instantiate(original, area);
    hide(card);
    attachZeroed(card, area);
    return card;
}

/// Takes the top card off a pile and hangs it from a mover, where it lies.
Ref<OrdaneCard> pickUp(Pile& pile, const Ref<Transform>& area, const Ref<Transform>& mover) {
    const Ref<OrdaneCard> card = pile.back();
    pile.pop_back();
    attachZeroed(card, area);
    card->transform().SetParent(mover, Keep::World);
    show(card);
    return card;
}

/// Ends early when the card is destroyed or given to another parent.
Routine slideToOrigin(Ref<Transform> card, float seconds) {
    const Ref<Transform> parent = card->Parent();
    const Vector3 start = card->LocalPosition();
    const Vector3 startScale = card->LocalScale();
    for (float elapsed = 0; card && card->Parent() == parent; elapsed += Time::Delta()) {
        const float share = elapsed < seconds ? elapsed / seconds : 1;
        card->SetLocalPosition(start * (1 - share));
        card->SetLocalScale(Lerp(startScale, Vector3(1), share));
        if (!(elapsed < seconds)) break;
        co_yield NextFrame;
    }
}

/// Lifts a card to just above a pile's top first, so that it passes over the pile and not through it.
Routine sweepOntoPile(Ref<Transform> card, Ref<Transform> area) {
    constexpr float seconds = 0.2F;
    card->SetParent(area, Keep::World);
    card->SetLocalPosition({Vector2(card->LocalPosition()), -1});
    return slideToOrigin(card, seconds);
}

/// The stack is one unit thick, and is stretched from the table up to the pile's top.
void placePile(const Pile& pile, const PositionRange& range, Transform& area, SceneObject& stack) {
    const Vector3 top = range.At(pile.size());
    area.SetLocalPosition(top);
    stack.transform().SetLocalScale({Vector2(stack.transform().LocalScale()), Magnitude(top)});
    stack.SetActive(!pile.empty());
}

void stop(const RoutineHandle& routine) {
    if (routine) routine->Stop();
}

}  // namespace

void PositionRange::Describe(Type<PositionRange>& type) {
    type.Field("max", &PositionRange::max).Field("min", &PositionRange::min);
}

Vector3 PositionRange::At(std::size_t cardCount) const {
    return maxDeckCount > 0 ? Lerp(min, max, static_cast<float>(cardCount) / static_cast<float>(maxDeckCount)) : min;
}

void OrdaneDeck::Describe(Type<OrdaneDeck>& type) {
    using D = OrdaneDeck;
    type.Base<Component>()
        .Field("anim", &D::anim)
        .Field("drawParam", &D::drawParam)
        .Field("undoParam", &D::undoParam)
        .Field("verboseParam", &D::verboseParam)
        .Field("shuffleParam", &D::shuffleParam)
        .Field("shuffleDiscardParam", &D::shuffleDiscardParam)
        .Field("deckArea", &D::deckArea)
        .Field("discardArea", &D::discardArea)
        .Field("presentArea", &D::presentArea)
        .Field("verboseInfoArea", &D::verboseInfoArea)
        .Field("verboseInspectArea", &D::verboseInspectArea)
        .Field("deckPresentMover", &D::deckPresentMover)
        .Field("discardPresentMover", &D::discardPresentMover)
        .Field("fakeDeckRenderer", &D::fakeDeckRenderer)
        .Field("fakeDiscardRenderer", &D::fakeDiscardRenderer)
        .Field("deckPositionRange", &D::deckPositionRange)
        .Field("discardPositionRange", &D::discardPositionRange)
        .Field("premoveDelay", &D::premoveDelay)
        .Field("postmoveDelay", &D::postmoveDelay)
        .Field("playerCountDecks", &D::playerCountDecks)
        .Field("discardReshuffleCards", &D::discardReshuffleCards)
        .Operation("Event_DrawHoldDiscard", &D::Event_DrawHoldDiscard)
        .Operation("Event_DrawHoldPresent", &D::Event_DrawHoldPresent)
        .Operation("Event_UndoHoldDeck", &D::Event_UndoHoldDeck)
        .Operation("Event_UndoHoldPresent", &D::Event_UndoHoldPresent)
        .Operation("Event_DoneShuffling", &D::Event_DoneShuffling)
        .Operation("Event_HideDiscard", &D::Event_HideDiscard)
        .Operation("Event_VerboseSwitchReady", &D::Event_VerboseSwitchReady);
}

void OrdaneDeck::OnStart() {
    dataController = Finder::FindOrThrow<NectraDataController>();
    screenController = Finder::FindOrThrow<NectraScreenController>();
    hide(verboseInspectArea);
}

const OrdaneDeckDefinition& OrdaneDeck::GetDeckDefinition(int humanPlayers) const {
    const int last = std::max(1, static_cast<int>(playerCountDecks.size()));
    return *playerCountDecks.at(std::clamp(humanPlayers, 1, last) - 1);
}

bool OrdaneDeck::CanManualReshuffle() const {
    return dataController && dataController->topCardsKnown > 0;
}

void OrdaneDeck::BuildDeck(int humanPlayers) {
    beginGame();
    const bool withMarketRow = PlaydenPrefs::Get().NectraIncludeSovraneChurn.Get();
    for (const Card& original : GetDeckDefinition(humanPlayers).Cards()) {
        if (withMarketRow || !original->IsMarketRowCard()) deck.push_back(hiddenCopy(original, deckArea));
    }
    showNewPiles();
    Shuffle();
}

void OrdaneDeck::LoadDeck(int humanPlayers, std::span<const int> deckIds, std::span<const int> discardIds) {
    beginGame();
    const OrdaneDeckDefinition& definition = GetDeckDefinition(humanPlayers);
    loadPile(definition, deckIds, deck, deckArea);
    loadPile(definition, discardIds, discard, discardArea);
    showNewPiles();
}

void OrdaneDeck::beginGame() {
    if (inGame) Cleanup();
    inGame = true;
    refreshVerbose(nullptr, false);
}

void OrdaneDeck::loadPile(const OrdaneDeckDefinition& definition, std::span<const int> ids, Pile& pile,
                          const Place& area) {
    for (const int id : ids) {
        const auto hasId = [id](const Card& card) { return card->cardId == id; };
        if (id < 0 || std::ranges::any_of(deck, hasId) || std::ranges::any_of(discard, hasId)) continue;
        if (const Card original = definition.Find(id)) pile.push_back(hiddenCopy(original, area));
    }
}

void OrdaneDeck::showNewPiles() {
    deckPositionRange.maxDeckCount = discardPositionRange.maxDeckCount = static_cast<int>(deck.size() + discard.size());
    show(discardArea);
    placePiles();
    if (!discard.empty()) show(discard.back());
}

void OrdaneDeck::placePiles() {
    placePileOf(deck);
    placePileOf(discard);
}

void OrdaneDeck::placePileOf(const Pile& pile) {
    if (Shuffling()) return;
    if (&pile == &deck) return placePile(deck, deckPositionRange, *deckArea, *fakeDeckRenderer);
    placePile(discard, discardPositionRange, *discardArea, *fakeDiscardRenderer);
}

void OrdaneDeck::Cleanup() {
    StopAllRoutines();
    for (const std::string& trigger : {drawParam, undoParam, shuffleParam, shuffleDiscardParam})
        anim->ResetTrigger(trigger);
    for (const Pile& cards : {std::exchange(deck, {}), std::exchange(discard, {}), Pile{drawn, presented, placed}}) {
        for (const Card& card : cards) Destroy(SceneObjectOf(card));
    }
    drawn = presented = placed = nullptr;
    destination = nullptr;
    waitingForShuffle = 0;
    inGame = false;
    hide(verboseInspectArea);
    refreshVerbose(nullptr, true);
    dataController->topCardsKnown = 0;
    dataController->needReshuffle = false;
    screenController->readyForAction = true;
}

void OrdaneDeck::Shuffle() {
    ShufflePile(deck);
    for (const Card& card : deck) {
        if (const auto marketRow = card->GetComponent<SovraneChurn>()) marketRow->Event_GeneratePicks();
    }
    dataController->topCardsKnown = 0;
    dataController->needReshuffle = false;
    save();
}

bool OrdaneDeck::beginMove() {
    return inGame && std::exchange(screenController->readyForAction, false);
}

void OrdaneDeck::Draw() {
    if (!beginMove()) return;
    dataController->topCardsKnown = std::max(1, dataController->topCardsKnown) - 1;
    draw();
}

void OrdaneDeck::draw() {
    if (!deck.empty() && !dataController->needReshuffle) drawn = pickUp(deck, deckArea, deckPresentMover);
    launchMove(drawParam, deck, discardPresentMover);
}

void OrdaneDeck::Undo() {
    if (!beginMove()) return;
    dataController->needReshuffle = false;
    dataController->topCardsKnown = std::min(dataController->topCardsKnown, static_cast<int>(deck.size()) - 1) + 1;
    if (!discard.empty()) drawn = pickUp(discard, discardArea, discardPresentMover);
    if (!discard.empty()) show(discard.back());
    launchMove(undoParam, discard, deckPresentMover);
    save();
}

void OrdaneDeck::launchMove(const std::string& trigger, const Pile& source, const Place& presentedMover) {
    placePileOf(source);
    refreshVerbose(drawn, true);
    if (presented) attachZeroed(presented, presentedMover);
    anim->SetTrigger(trigger);
    if (!drawn) return;
    if (const auto own = drawn->GetComponent<Animator>()) own->SetTrigger(trigger);
    StartRoutine(slideToOrigin(drawn->transform(), premoveDelay));
}

void OrdaneDeck::Event_DrawHoldDiscard() {
    if (presented && !discard.empty()) {
        if (const auto covered = discard.back()->GetComponent<SovraneChurn>()) covered->HideDecoration();
    }
    layPresentedCard(discard, discardArea);
}

void OrdaneDeck::Event_UndoHoldDeck() {
    layPresentedCard(deck, deckArea);
}

void OrdaneDeck::layPresentedCard(Pile& pile, const Place& area) {
    if (!presented) return save();
    placed = std::exchange(presented, nullptr);
    destination = &pile;
    placed->transform().SetParent(area, Keep::World);
    slide = StartRoutine(slideOntoPile());
}

Routine OrdaneDeck::slideOntoPile() {
    co_yield slideToOrigin(placed->transform(), postmoveDelay);
    landPlacedCard();
}

void OrdaneDeck::landPlacedCard() {
    if (!destination) return;
    stop(slide);
    Pile& pile = *std::exchange(destination, nullptr);
    attachZeroed(placed, placed->transform().Parent());
    // Of the discard pile only the top card is drawn, and of the deck none.
    if (&pile == &deck) hide(placed);
    if (!pile.empty()) hide(pile.back());
    // The landed card lies on the discard pile's stack, which counts only the cards beneath it; the deck's stack counts
    // every card.
    if (&pile == &discard) placePileOf(discard);
    pile.push_back(std::exchange(placed, nullptr));
    if (&pile == &deck) placePileOf(deck);
    save();
}

void OrdaneDeck::presentDrawnCard() {
    landPlacedCard();
    if (!drawn) return;
    attachZeroed(drawn, presentArea);
    presented = std::exchange(drawn, nullptr);
}

void OrdaneDeck::Event_DrawHoldPresent() {
    if (!inGame) return;
    presentDrawnCard();
    if (dataController->needReshuffle) {
        StartRoutine(RebuildDeck(true));
    } else {
        screenController->readyForAction = true;
        dataController->needReshuffle = deck.empty() || (presented && presented->IsReshuffleCard());
    }
    save();
}

void OrdaneDeck::Event_UndoHoldPresent() {
    if (!inGame) return;
    presentDrawnCard();
    screenController->readyForAction = true;
    save();
}

void OrdaneDeck::Event_HideDiscard() {
    if (!Shuffling()) return;
    hide(discardArea);
    fakeDiscardRenderer->SetActive(false);
    hide(placed);
}

void OrdaneDeck::ManualReshuffle() {
    if (beginMove()) StartRoutine(RebuildDeck(false));
}

Routine OrdaneDeck::RebuildDeck(bool drawWhenDone) {
    refreshVerbose(nullptr, false);
    if (presented) co_yield sweepOntoPile(presented->transform(), discardArea);
    gatherOnDiscard();
    waitingForShuffle = discard.empty() ? 1 : 2;
    if (!discard.empty()) {
        fillReshufflePlaceholders();
        std::ranges::copy(std::exchange(discard, {}), std::back_inserter(deck));
        anim->SetTrigger(shuffleDiscardParam);
    }
    while (waitingForShuffle > 1) co_yield NextFrame;

    discardArea->SetLocalPosition(discardPositionRange.min);
    fakeDiscardRenderer->SetActive(false);
    hide(std::exchange(placed, nullptr));
    show(discardArea);
    anim->SetTrigger(shuffleParam);
    while (Shuffling()) co_yield NextFrame;

    for (const Card& card : deck) {
        hide(card);
        attachZeroed(card, deckArea);
    }
    placePiles();
    Shuffle();
    if (drawWhenDone) {
        co_yield NextFrame;
        draw();
    } else {
        screenController->readyForAction = true;
    }
}

void OrdaneDeck::gatherOnDiscard() {
    if (presented) discard.push_back(std::exchange(presented, nullptr));
    if (discard.empty()) return;
    placed = discard.back();
    for (const Card& card : discard) show(card, card == placed);
}

void OrdaneDeck::fillReshufflePlaceholders() {
    const std::size_t first = discard.size() - std::min(discard.size(), discardReshuffleCards.size());
    for (std::size_t i = 0; i < discardReshuffleCards.size(); ++i) {
        SceneObject& placeholder = *discardReshuffleCards[i];
        core::SceneObjectUtil::DestroyAllChildren(placeholder.transform());
        placeholder.SetActive(i < discard.size());
        if (i < discard.size()) show(hiddenCopy(discard[first + i], placeholder.transform()));
    }
}

void OrdaneDeck::UpdateVerboseMainCard(bool waitForTransition) {
    refreshVerbose(drawn ? drawn : presented, waitForTransition);
}

void OrdaneDeck::refreshVerbose(const Card& target, bool waitForTransition) {
    const bool shown = target && screenController->verboseMode;
    stop(verboseRoutine);
    waitingForVerbose = waitForTransition;
    anim->SetBool(verboseParam, shown);
    verboseRoutine = StartRoutine(swapVerboseView(shown ? target : nullptr));
}

Routine OrdaneDeck::swapVerboseView(Card shown) {
    while (waitingForVerbose) co_yield NextFrame;
    core::SceneObjectUtil::DestroyAllChildren(*verboseInfoArea);
    show(verboseInspectArea, static_cast<bool>(shown));
    show(verboseInfoArea, static_cast<bool>(shown));
    if (shown) Instantiate(shown->Verbose, verboseInfoArea)->SetActive(true);
}

void OrdaneDeck::save() {
    // A card on its way is in no pile, and the file cannot say that a reshuffle is due once the card that asked for
    // it has been laid down. The last save stands until the move has ended.
    const bool atRest = !drawn && !placed && (presented || !dataController->needReshuffle);
    if (inGame && atRest) dataController->PersistGameInProgress();
}

}  // namespace kvr::companion
