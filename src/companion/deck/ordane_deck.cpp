/*
 * Shows a `DeckState` with card copies and animation clips. A move closes the table's gate,
 * applies its first rule and sets an animator trigger; the `Event_` methods then carry it on,
 * laying the presented card onto a pile, presenting the drawn one, saving and opening the gate.
 * `copies` maps card ids to scene objects, while `state` says where each card belongs. A reshuffle
 * runs as the routine `RebuildDeck`, with the gate closed until it, or the draw that follows it,
 * has ended.
 */
#include "companion/deck/ordane_deck.h"

#include <fmt/core.h>

#include "companion/deck/deck_table.h"
#include "companion/deck/sovrane_churn.h"
#include "companion/shell/data_controller.h"
#include "companion/startup/playden_prefs.h"
#include "core/scene/scene_object_util.h"
#include "core/services/finder.h"
#include "engine/assets/resources.h"
#include "engine/scene/instantiate.h"
#include "engine/time/time.h"

namespace kvr::companion {

using namespace engine;
namespace Finder = core::Finder;

namespace {

// Ignores a null, so callers may pass the card of an empty slot.
void show(const Ref<Component>& component, bool shown = true) {
    if (component) component->sceneObject().SetActive(shown);
}

void hide(const Ref<Component>& component) {
    show(component, false);
}

/// The scale is zeroed too: a card that a reshuffle gathers from the presentation area keeps its size there on the
/// discard pile, and would keep it, twice a pile card's, everywhere after.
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
/// Hangs a card that has left the top of a pile from a mover, where it lies.
void pickUp(const Ref<OrdaneCard>& card, const Ref<Transform>& area, const Ref<Transform>& mover) {
    // Zeroing under the area puts the card on the pile's top; the change of parent then keeps that
    // place in the world, and the mover carries the card from there.
    attachZeroed(card, area);
    card->transform().SetParent(mover, Keep::World);
    show(card);
}

/// Ends early when the card is destroyed or given to another parent.
Routine slideToOrigin(Ref<Transform> card, float seconds) {
    const Ref<Transform> parent = card->Parent();
    const Vector3 start = card->LocalPosition();
    for (float elapsed = 0; card && card->Parent() == parent; elapsed += Time::Delta()) {
        // With `seconds` at 0 the card lands on the first pass and nothing is divided by zero.
        // With 2 seconds, at 0.5 the share is 0.25, and three quarters of `start` remain.
        const float share = elapsed < seconds ? elapsed / seconds : 1;
        card->SetLocalPosition(start * (1 - share));
        if (!(elapsed < seconds)) break;
        co_yield NextFrame;
    }
}

/// The stack is one unit thick, and is stretched from the table up to the pile's top.
void placePile(const CardIds& pile, const PositionRange& range, Transform& area, SceneObject& stack) {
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
    // Five cards of a maximum of 20 lie a quarter of the way from `min` to `max`. A maximum of 0
    // answers `min` and avoids the division.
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
    dataController = Finder::FindOrThrow<DataController>();
    table = Finder::FindOrThrow<DeckTable>();
    hide(verboseInspectArea);
}

const OrdaneDeckDefinition& OrdaneDeck::GetDeckDefinition(int humanPlayers) {
    ReadDecks();
    const int last = std::max(1, static_cast<int>(decks.size()));
    // With three definitions, 5 players are clamped to 3 and get index 2, and 0 players get index
    // 0. With no definitions, `at(0)` throws.
    return *decks.at(std::clamp(humanPlayers, 1, last) - 1);
}

void OrdaneDeck::ReadDecks() {
    if (DecksRead()) return;
    const TypeInfo& reference = TypeOf<Ref<OrdaneDeckDefinition>>();
    // Collected apart, so that a path that fails to load leaves `decks` as it was.
    std::vector<Ref<OrdaneDeckDefinition>> read;
    for (const std::string& path : playerCountDecks) {
        const Ref<Object> deck = Resources::Package().LoadOrThrow(path, reference);
        if (!deck) {
            throw FormatException(fmt::format("There is no {} at \"{}\".", TypeOf<OrdaneDeckDefinition>().name, path));
        }
        read.push_back(deck.As<OrdaneDeckDefinition>());
    }
    decks = std::move(read);
}

bool OrdaneDeck::CanManualReshuffle() const {
    // The namespace is spelled out because the member of the same name hides the free function.
    return inGame && companion::CanManualReshuffle(state);
}

void OrdaneDeck::BuildDeck(int humanPlayers) {
    // Comes first, because it clears a game still running and sets `faces`, from which the state
    // is made. The copies in turn must exist before `generateMarketRowPicks` looks them up.
    beginGame(humanPlayers);
    state = NewDeck(faces, PlaydenPrefs::Get().NectraIncludeSovraneChurn.Get(), random);
    makeCopies(GetDeckDefinition(humanPlayers), state.deck, deckArea);
    showNewPiles();
    generateMarketRowPicks();
    save();
}

void OrdaneDeck::LoadDeck(int humanPlayers, const SavedDeck& saved) {
    beginGame(humanPlayers);
    // The saved deck ends with the presented card, so nothing is presented after a load and only
    // the two piles need copies.
    state = LoadSave(saved, faces);
    makeCopies(GetDeckDefinition(humanPlayers), state.deck, deckArea);
    makeCopies(GetDeckDefinition(humanPlayers), state.discard, discardArea);
    showNewPiles();
}

void OrdaneDeck::beginGame(int humanPlayers) {
    if (inGame) Cleanup();
    inGame = true;
    faces = GetDeckDefinition(humanPlayers).Faces();
    refreshVerbose(nullptr, false);
}

void OrdaneDeck::makeCopies(const OrdaneDeckDefinition& definition, const CardIds& ids, const Place& area) {
    for (const int id : ids) copies.insert_or_assign(id, hiddenCopy(definition.Find(id), area));
}

OrdaneDeck::Card OrdaneDeck::cardOf(int id) const {
    const auto found = copies.find(id);
    return found == copies.end() ? nullptr : found->second;
}

Pile OrdaneDeck::cardsOf(const CardIds& ids) const {
    Pile cards;
    for (const int id : ids) cards.push_back(cardOf(id));
    return cards;
}

void OrdaneDeck::showNewPiles() {
    // Both piles take the count of all cards as their maximum, so either one reaches the end of
    // its range when it holds them all: 14 in the deck and 6 discarded give 20.
    deckPositionRange.maxDeckCount = discardPositionRange.maxDeckCount =
        static_cast<int>(state.deck.size() + state.discard.size());
    show(discardArea);
    placePiles();
    if (!state.discard.empty()) show(cardOf(state.discard.back()));
}

void OrdaneDeck::placePiles() {
    placePileOf(PileName::Deck);
    placePileOf(PileName::Discard);
}

void OrdaneDeck::placePileOf(PileName pile) {
    // During a reshuffle the piles are left alone; `RebuildDeck` places both once `Shuffling` is
    // over.
    if (Shuffling()) return;
    if (pile == PileName::Deck) return placePile(state.deck, deckPositionRange, *deckArea, *fakeDeckRenderer);
    placePile(state.discard, discardPositionRange, *discardArea, *fakeDiscardRenderer);
}

void OrdaneDeck::Cleanup() {
    // Stopped first, so that no routine goes on with the cards destroyed below. `refreshVerbose`
    // has to come later, since it starts a routine of its own.
    StopAllRoutines();
    // A trigger that is set but not yet taken would otherwise play a move in the next game.
    for (const std::string& trigger : {drawParam, undoParam, shuffleParam, shuffleDiscardParam})
        anim->ResetTrigger(trigger);
    for (const auto& [id, card] : std::exchange(copies, {})) Destroy(SceneObjectOf(card));
    state = {};
    destination.reset();
    reshuffleTop = nullptr;
    waitingForShuffle = 0;
    inGame = false;
    reshuffleAsked = false;
    hide(verboseInspectArea);
    refreshVerbose(nullptr, true);
    // The move that closed the gate may have been cut short and can no longer open it.
    table->readyForAction = true;
}

void OrdaneDeck::Shuffle() {
    // Also clears `reshuffling`, which would make the save below do nothing.
    companion::Shuffle(state, faces, random);
    generateMarketRowPicks();
    save();
}

void OrdaneDeck::generateMarketRowPicks() {
    for (const int id : state.deck) {
        if (const auto marketRow = cardOf(id)->GetComponent<SovraneChurn>()) marketRow->Event_GeneratePicks();
    }
}

bool OrdaneDeck::beginMove() {
    // Answers the gate's former value and closes it in one go, so a second move is refused until
    // the first has ended. Outside a game the gate is left as it is.
    return inGame && std::exchange(table->readyForAction, false);
}

void OrdaneDeck::Draw() {
    if (beginMove()) draw();
}

void OrdaneDeck::draw() {
    // The card is picked up before `launchMove` lowers the pile, so it starts from the old top.
    // With a reshuffle due no card is taken, yet the clip still plays and the presented card is
    // laid down.
    if (BeginDraw(state)) pickUp(cardOf(state.drawn), deckArea, deckPresentMover);
    launchMove(drawParam, PileName::Deck, discardPresentMover);
}

void OrdaneDeck::Undo() {
    // With nothing to take back, no card would become known on top of the deck.
    if (!CanUndo() || !beginMove()) return;
    if (BeginUndo(state)) pickUp(cardOf(state.drawn), discardArea, discardPresentMover);
    if (!state.discard.empty()) show(cardOf(state.discard.back()));
    launchMove(undoParam, PileName::Discard, deckPresentMover);
    // Takes effect only when no card came off the discard pile; otherwise `drawn` is filled, and
    // the save has to wait until the card is presented.
    save();
}

// One mover carries the presented card away while the other brings the drawn one. The drawn card
// still hangs where it was picked up, so it slides to its mover's origin within `premoveDelay`.
void OrdaneDeck::launchMove(const std::string& trigger, PileName source, const Place& presentedMover) {
    placePileOf(source);
    const Card drawn = cardOf(state.drawn);
    refreshVerbose(drawn, true);
    if (const Card presented = cardOf(state.presented)) attachZeroed(presented, presentedMover);
    anim->SetTrigger(trigger);
    if (!drawn) return;
    if (const auto own = drawn->GetComponent<Animator>()) own->SetTrigger(trigger);
    StartRoutine(slideToOrigin(drawn->transform(), premoveDelay));
}

void OrdaneDeck::Event_DrawHoldDiscard() {
    if (state.presented != NoCard && !state.discard.empty()) {
        if (const auto covered = cardOf(state.discard.back())->GetComponent<SovraneChurn>()) covered->HideDecoration();
    }
    layPresentedCard(PileName::Discard, discardArea);
}

void OrdaneDeck::Event_UndoHoldDeck() {
    layPresentedCard(PileName::Deck, deckArea);
}

void OrdaneDeck::layPresentedCard(PileName pile, const Place& area) {
    if (!LiftPresented(state)) return save();
    destination = pile;
    cardOf(state.placed)->transform().SetParent(area, Keep::World);
    slide = StartRoutine(slideOntoPile());
}

Routine OrdaneDeck::slideOntoPile() {
    co_yield slideToOrigin(cardOf(state.placed)->transform(), postmoveDelay);
    landPlacedCard();
}

void OrdaneDeck::landPlacedCard() {
    // The landing is called for by the end of the slide and by `presentDrawnCard`; whichever comes
    // first takes `destination`, and the other finds nothing to do.
    if (!destination) return;
    stop(slide);
    const PileName pile = *std::exchange(destination, std::nullopt);
    const Card placed = cardOf(state.placed);
    const CardIds& cards = pile == PileName::Deck ? state.deck : state.discard;
    // The parent stays the same, so this only completes what is left of the slide.
    attachZeroed(placed, placed->transform().Parent());
    // Of the discard pile only the top card is drawn, and of the deck none.
    if (pile == PileName::Deck) hide(placed);
    // Read before `LandPlaced`, so the last card is the one being covered and not the one that
    // lands.
    if (!cards.empty()) hide(cardOf(cards.back()));
    // The landed card lies on the discard pile's stack, which counts only the cards beneath it; the deck's stack counts
    // every card.
    if (pile == PileName::Discard) placePileOf(pile);
    LandPlaced(state, pile);
    if (pile == PileName::Deck) placePileOf(pile);
    // Placed with no card beneath it, the first card's stack is switched off; yet the card lies on it.
    if (pile == PileName::Discard) fakeDiscardRenderer->SetActive(true);
    save();
}

bool OrdaneDeck::presentDrawnCard(bool afterDraw) {
    // A slide that outlasts the clip is ended here, so that `placed` is empty before the caller
    // saves.
    landPlacedCard();
    if (const Card drawn = cardOf(state.drawn)) {
        attachZeroed(drawn, presentArea);
    }
    return PresentDrawn(state, faces, afterDraw);
}

void OrdaneDeck::Event_DrawHoldPresent() {
    if (!inGame) return;
    if (presentDrawnCard(true)) {
        // The gate stays closed: the routine ends in a draw, and the event of that draw opens it.
        StartRoutine(RebuildDeck(true));
        save();
    } else {
        save();
        endMove();
    }
}

void OrdaneDeck::Event_UndoHoldPresent() {
    if (!inGame) return;
    presentDrawnCard(false);
    save();
    endMove();
}

void OrdaneDeck::Event_HideDiscard() {
    hide(discardArea);
    fakeDiscardRenderer->SetActive(false);
    hide(reshuffleTop ? reshuffleTop : cardOf(state.placed));
}

void OrdaneDeck::ManualReshuffle() {
    // A draw would cut the reshuffle's clip short, and the reshuffle would wait for its end, and no save, for good: so
    // a reshuffle asked during a move waits for the move to end. One asked during a reshuffle is that reshuffle.
    if (beginMove()) {
        StartRoutine(RebuildDeck(false));
    } else if (inGame && !Shuffling()) {
        reshuffleAsked = true;
    }
}

void OrdaneDeck::endMove() {
    // The gate is still closed and stays so for the reshuffle, which returns to this method when
    // it is done. By then the request has been cleared, and the gate opens.
    if (std::exchange(reshuffleAsked, false)) {
        StartRoutine(RebuildDeck(false));
    } else {
        table->readyForAction = true;
    }
}

Routine OrdaneDeck::RebuildDeck(bool drawWhenDone) {
    reshuffleAsked = false;
    refreshVerbose(nullptr, false);
    if (const Card presented = cardOf(state.presented)) presented->transform().SetParent(discardArea, Keep::World);
    // Copied because `GatherForReshuffle` empties the pile and both slots. The slots are added in
    // the order in which that call stacks them, so the last id is the top card.
    CardIds gathered = state.discard;
    for (const int slot : {state.presented, state.placed}) {
        if (slot != NoCard) gathered.push_back(slot);
    }
    reshuffleTop = gathered.empty() ? nullptr : cardOf(gathered.back());
    for (const int id : gathered) show(cardOf(id), cardOf(id) == reshuffleTop);
    // From here until `Shuffle` no save goes through.
    GatherForReshuffle(state);
    // Counts the clips to wait for: one for the gathered cards and one for the deck, or the deck's
    // alone when there was nothing to gather.
    waitingForShuffle = gathered.empty() ? 1 : 2;
    if (!gathered.empty()) {
        fillReshufflePlaceholders(gathered);
        anim->SetTrigger(shuffleDiscardParam);
    }
    while (waitingForShuffle > 1) co_yield NextFrame;

    discardArea->SetLocalPosition(discardPositionRange.min);
    fakeDiscardRenderer->SetActive(false);
    hide(std::exchange(reshuffleTop, nullptr));
    show(discardArea);
    anim->SetTrigger(shuffleParam);
    while (Shuffling()) co_yield NextFrame;

    // Gathered cards still hang where the reshuffle found them, so each card is hidden and moved
    // under the deck.
    for (const int id : state.deck) {
        hide(cardOf(id));
        attachZeroed(cardOf(id), deckArea);
    }
    placePiles();
    Shuffle();
    if (drawWhenDone) {
        co_yield NextFrame;
        // `Draw` would be refused here, because the gate has been closed since the move that led
        // to this reshuffle.
        draw();
    } else {
        endMove();
    }
}

void OrdaneDeck::fillReshufflePlaceholders(const CardIds& gathered) {
    // The topmost cards are shown: of 10 gathered cards and 4 placeholders, `first` is 6 and
    // indices 6 to 9 appear. With 2 gathered, `first` is 0 and the last two placeholders are
    // emptied and switched off.
    const std::size_t first = gathered.size() - std::min(gathered.size(), discardReshuffleCards.size());
    for (std::size_t i = 0; i < discardReshuffleCards.size(); ++i) {
        SceneObject& placeholder = *discardReshuffleCards[i];
        core::SceneObjectUtil::DestroyAllChildren(placeholder.transform());
        placeholder.SetActive(i < gathered.size());
        if (i < gathered.size()) show(hiddenCopy(cardOf(gathered[first + i]), placeholder.transform()));
    }
}

void OrdaneDeck::UpdateVerboseMainCard(bool waitForTransition) {
    // During a move the arriving card counts, not the one that leaves.
    refreshVerbose(cardOf(state.drawn != NoCard ? state.drawn : state.presented), waitForTransition);
}

void OrdaneDeck::refreshVerbose(const Card& target, bool waitForTransition) {
    const bool shown = target && table->verboseMode;
    // Stopping the earlier swap lets the latest request win. `waitingForVerbose` has to be set
    // before the new routine starts, because that routine waits on it.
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
    // Callers ask without checking the state themselves. A request in the middle of a move is
    // dropped, not postponed, so the step that brings the deck to rest has to ask again.
    if (inGame && MaySave(state)) dataController->PersistGameInProgress();
}

}  // namespace kvr::companion
