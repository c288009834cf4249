/*
 * Turns the client's entity tree and the server's stored states into the same text form and
 * compares them after each applied element. Follow attaches to the scene's current consumer: its
 * event leads to generated, which notes for each new command the server element it belongs to, and
 * a checkpoint in the command queue leads to checkApplied. That takes finished commands off the
 * front of the pending list and passes each to check, which records any difference. Follow has to
 * be called regularly, as it is also what notices a new consumer.
 */
#include "support/match/edition/edition_mirror_check.h"

#include <algorithm>
#include <map>
#include <sstream>

#include "core/services/finder.h"
#include "engine/scene/scene_object.h"
#include "engine/types/type_registry.h"
#include "match/entities/entities_provider.h"
#include "match/pipeline/tempra.h"
#include "support/match/edition/edition_client.h"

namespace kvr::testing {

namespace {

/// One line for each entity, by id.
class Lines {
public:
    // Must produce exactly the form that the other Take does, since the two texts are compared as
    // strings. Children add their own lines first, which does not matter because the lines are
    // ordered by id.
    void Take(const net::SerializedEntity& entity) {
        std::vector<std::string> children;
        for (const auto& child : entity.Children) {
            children.push_back(child->EntityID.ToString());
            Take(*child);
        }
        const auto owner = entity.OwningPlayerID ? std::optional(entity.OwningPlayerID->ToString()) : std::nullopt;
        const auto parent = entity.ParentID ? std::optional(entity.ParentID->ToString()) : std::nullopt;
        std::optional<std::vector<std::string>> keys;
        // A record without attributes leaves the keys unset, matching an entity on the client that
        // has not been introduced.
        if (entity.Attributes) keys = keysOf(entity.Attributes->Attributes());
        add(entity.EntityID.ToString(), parent, owner, entity.EntityName, keys, std::move(children));
    }

    void Take(const data::EntityPtr& entity) {
        std::vector<std::string> children;
        for (const data::EntityPtr& child : entity->Children()) {
            children.push_back(child->EntityID.ToString());
            Take(child);
        }
        const auto owner = entity->OwningPlayerID ? std::optional(entity->OwningPlayerID->ToString()) : std::nullopt;
        const data::EntityPtr parent = entity->Parent();
        const auto parentID = parent ? std::optional(parent->EntityID.ToString()) : std::nullopt;
        std::optional<std::vector<std::string>> keys;
        // Before an entity is introduced its attributes are left out here, whatever the client
        // already holds for it.
        if (entity->Introduced()) keys = keysOf(entity->Attributes());
        add(entity->EntityID.ToString(), parentID, owner, entity->EntityName(), keys, std::move(children));
    }

    std::string Text() const {
        std::string text;
        for (const auto& [id, line] : lines) text += id + " in " + line + "\n";
        return text;
    }

private:
    static std::vector<std::string> keysOf(const data::AttributeList& attributes) {
        std::vector<std::string> keys;
        for (const auto& attribute : attributes)
            keys.push_back(std::to_string(attribute->Name()) + "=" + attribute->ValueAsString());
        // Sorted so that the order in which attributes were set or sent does not count as a
        // difference.
        std::ranges::sort(keys);
        return keys;
    }

    void add(const std::string& id, const std::optional<std::string>& parent, const std::optional<std::string>& owner,
             const std::optional<std::string>& name, const std::optional<std::vector<std::string>>& keys,
             std::vector<std::string> children) {
        // Sorting the ids hides the order within these two piles alone; in any other entity,
        // children in another order show up as a difference.
        if (name == "Deck" || name == "MarketDeck") std::ranges::sort(children);
        // An entity named Deck in parent p, without owner or attributes and with children c2 and
        // c1, becomes "p of -: Deck {} [c1 c2 ]". An introduced entity with no attributes also
        // shows empty braces.
        std::string line = parent.value_or("-") + " of " + owner.value_or("-") + ": " + name.value_or("?") + " {";
        if (keys) {
            for (const std::string& key : *keys) line += key + " ";
        }
        line += "} [";
        for (const std::string& child : children) line += child + " ";
        lines[id] = line + "]";
    }

    std::map<std::string, std::string> lines;
};

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

// Only a state sent as a message by itself counts; one inside a sequence does not.
bool isState(const match::SequenceElement& element) {
    if (element.IsSequence()) return false;
    return dynamic_cast<const net::SerializedGameState*>(element.AsMessage().get()) != nullptr;
}

std::string describe(const match::SequenceElement& element) {
    if (element.IsSequence()) return "the sequence \"" + element.AsSequence()->Name + "\"";
    return "the message " + match::MessageTypeName(element.AsMessage());
}

}  // namespace

std::string MirrorText(const data::EntityPtr& playmat) {
    Lines lines;
    // A missing playmat gives an empty text, which equals that of a state without entities.
    if (playmat) lines.Take(playmat);
    return lines.Text();
}

std::string MirrorText(const net::SerializedGameState& state) {
    Lines lines;
    if (state.Entities) lines.Take(*state.Entities);
    return lines.Text();
}

// Works by whole lines in both directions, so a changed entity appears twice, first as the server
// has it and then as the mirror does. A card that moved also brings up its old and new parent, as
// their child lists changed.
std::string MirrorDifference(const std::string& mirrored, const std::string& held) {
    const std::vector<std::string> mine = splitLines(mirrored);
    const std::vector<std::string> theirs = splitLines(held);
    std::string difference;
    for (const std::string& line : theirs) {
        if (std::ranges::find(mine, line) == mine.end()) difference += "  server: " + line + "\n";
    }
    for (const std::string& line : mine) {
        if (std::ranges::find(theirs, line) == theirs.end()) difference += "  mirror: " + line + "\n";
    }
    return difference;
}

void MirrorCheckpoint::Describe(engine::Type<MirrorCheckpoint>& type) {
    type.Base<engine::Component>();
}

// Never holds the queue; being asked is used only as a hook for running the check.
bool MirrorCheckpoint::PauseDequeue() const {
    // Asked between two commands, before the next one starts: the moment at which the last one is applied.
    if (reached) reached();
    return false;
}

void EditionMirrorCheck::Follow() {
    const auto current = core::Finder::TryFind<EditionMessageConsumer>();
    // A consumer whose sequences are not there yet is passed over and tried again at the next
    // call.
    if (current && current != consumer && current->Sequences()) {
        // Commands that the old consumer finished are still checked before its list is thrown
        // away.
        checkApplied();
        // A reload's scene replaces the old consumer; what it had not applied is gone with it.
        pending.clear();
        consumer = current;
        // This subscription and the checkpoint's callback below both hold this, so the checker
        // must stay in place while the scene can still call them.
        heard = current->Sequences()->CommandGenerated.Subscribe(
            [this](const match::SequenceElement& element, const commands::CommandPtr& command) {
                generated(element, command);
            });
        const auto checkpoint = current->sceneObject().AddComponent<MirrorCheckpoint>();
        checkpoint->reached = [this] { checkApplied(); };
        current->GetComponent<match::MatchCommandQueue>()->Register(*checkpoint);
    }
    checkApplied();
}

void EditionMirrorCheck::ExpectForeign() {
    // Marks a place in the server's numbering. With 5 elements sent so far, the client's element
    // that comes after numbers 0 to 4 is taken as the test's own, so call this before the server
    // sends another.
    foreignAt = host.ElementsOf(account).size();
}

void EditionMirrorCheck::generated(const match::SequenceElement& element, const commands::CommandPtr& command) {
    // Whatever ran before this element has been applied by now, and nothing of this one yet.
    checkApplied();
    const std::size_t sent = host.ElementsOf(account).size();
    // Starts from the ordinary case, in which the client's next element is the server's element of
    // the same number; the branches below correct expected where that does not hold.
    Pending made{command, next, describe(element)};
    // The first state of the match is an ordinary element, so started must still be false when it
    // arrives. Later ones are reloads: with 7 elements sent, the state is held against number 6
    // and counting goes on at 7.
    if (isState(element) && started) {
        // A reload: the server sends what it holds now, which is its last element.
        ++reloads;
        made.expected = sent - 1;
        next = sent;
        afterReload = true;
    } else if (foreignAt && next == *foreignAt) {
        foreignAt.reset();
        // The test's element must change nothing, so the state after the previous element still
        // applies, and next stays put to keep the server's numbering.
        made.expected = next - 1;
        made.what += " of the test's own";
    } else if (afterReload && next == sent) {
        // The open offer or the end of the match, sent again with the reload's state.
        made.expected = next - 1;
        made.what += " sent again after the reload";
    } else {
        afterReload = false;
        ++next;
    }
    started = true;
    pending.push_back(std::move(made));
}

// Stops at the first unfinished command, so elements are checked in order. It has to run before
// the next command changes the mirror, or a finished element would be compared with a later state.
void EditionMirrorCheck::checkApplied() {
    while (!pending.empty() && pending.front().command && pending.front().command->Completed()) {
        const Pending done = pending.front();
        pending.erase(pending.begin());
        check(done);
    }
}

void EditionMirrorCheck::check(const Pending& done) {
    ++checked;
    const auto& elements = host.ElementsOf(account);
    // Reached when the client produced more elements than the server's list holds; without this
    // test the access below would go past its end.
    if (done.expected >= elements.size()) {
        failures.push_back("element " + std::to_string(done.expected) + ", " + done.what +
                           ", was never sent by the server");
        return;
    }
    const auto provider = core::Finder::TryFind<match::EntitiesProvider>();
    // Without an initialized provider the mirror counts as empty, which is reported as a
    // difference unless the server's state has no entities either.
    const auto entities = provider && provider->Initialized() ? provider->Entities() : nullptr;
    const std::string mirrored = MirrorText(entities ? entities->Playmat : nullptr);
    const std::string held = MirrorText(*elements[done.expected].state);
    if (mirrored == held) return;
    failures.push_back("after element " + std::to_string(done.expected) + ", " + done.what + ":\n" +
                       MirrorDifference(mirrored, held));
}

}  // namespace kvr::testing
