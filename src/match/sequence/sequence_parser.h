#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/errors/error_info.h"
#include "core/ids/id_kinds.h"
#include "data/attributes/attribute_sets.h"
#include "net/records/sequence_messages.h"

namespace kvr::match {

class MatchSequence;

/// One node of a parsed sequence: a nested sequence or a message.
class SequenceElement {
public:
    explicit SequenceElement(std::shared_ptr<MatchSequence> sequence) : content(std::move(sequence)) {}
    explicit SequenceElement(std::shared_ptr<net::IGameMessage> message) : content(std::move(message)) {}

    bool IsSequence() const { return content.index() == 0; }
    /// Both throw `InvalidCastException` for the other kind.
    const std::shared_ptr<MatchSequence>& AsSequence() const;
    const std::shared_ptr<net::IGameMessage>& AsMessage() const;

private:
    std::variant<std::shared_ptr<MatchSequence>, std::shared_ptr<net::IGameMessage>> content;
};

/// A complete sequence: its members in the order in which they arrived or, for nested sequences, closed.
class MatchSequence {
public:
    /// Far beyond what a match nests, and well within the stack of those who walk the tree.
    static constexpr int MaxDepth = 64;

    MatchSequence(std::optional<core::SequenceID> id, std::string name,
                  std::optional<data::ReadOnlyAttributes> attributes, std::vector<SequenceElement> elements)
        : SequenceID(id), Name(std::move(name)), Attributes(std::move(attributes)), Elements(std::move(elements)) {}

    std::optional<core::SequenceID> SequenceID;
    std::string Name;
    std::optional<data::ReadOnlyAttributes> Attributes;
    std::vector<SequenceElement> Elements;
};

/// Rebuilds the tree of sequences from the stream of a match's sequence messages, and hands out each top-level
/// sequence once it has closed and each message that belongs to none at once.
class SequenceParser {
public:
    explicit SequenceParser(bool logging = false) : logging(logging) {}

    /// On a protocol error the message is dropped and `error` holds 3000020 with an `InvalidOperationException`.
    void Enqueue(const net::SequenceMessage& envelope, core::ErrorInfo& error);
    /// The same, throwing the `InvalidOperationException`.
    void Enqueue(const net::SequenceMessage& envelope);

    int Count() const { return static_cast<int>(queue.size()); }
    /// The oldest complete element; throws `InvalidOperationException` when there is none.
    SequenceElement Dequeue();

private:
    struct InProgressSequence {
        std::optional<core::SequenceID> SequenceID;
        std::string Name;
        std::optional<data::ReadOnlyAttributes> Attributes;
        std::vector<SequenceElement> elements;

        std::shared_ptr<MatchSequence> Export() {
            return std::make_shared<MatchSequence>(SequenceID, Name, Attributes, std::move(elements));
        }
    };

    /// The text of the protocol error, or none.
    std::optional<std::string> take(const net::SequenceMessage& envelope);
    void place(SequenceElement element);

    std::deque<SequenceElement> queue;
    std::vector<InProgressSequence> sequences;
    bool logging;
};

}  // namespace kvr::match
