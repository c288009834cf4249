#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "commands/base/command.h"
#include "core/ids/id_kinds.h"
#include "core/localization/localizable_text.h"
#include "engine/base/ordered_map.h"
#include "net/records/client_actions.h"

namespace kvr::playmat {

/// Points the arrow at pieces.
struct ShowArrow : net::ClientAction {
    static void Describe(engine::Type<ShowArrow>& type);

    std::span<const core::EntityID> EntityIDs() const { return entityIDs; }

    std::vector<core::EntityID> entityIDs;
    std::optional<core::ArrowID> Handle;
    std::string AdditionalParams;
    core::LocalizableTextPtr Label;
    std::int64_t WaitMilliseconds = 0;
    engine::OrderedMap<std::string, std::string> Kwargs;
};

struct HideArrow : net::ClientAction {
    static void Describe(engine::Type<HideArrow>& type);

    std::optional<core::ArrowID> Handle;
};

/// Waits for the player to touch the screen.
struct WaitForMouse : net::ClientAction {
    static void Describe(engine::Type<WaitForMouse>& type);
};

/// Shows the tutorial's pop-up for the server, or closes it when the message has neither text nor title.
class ShowPopupCommand final : public commands::Command {
public:
    explicit ShowPopupCommand(std::shared_ptr<net::ShowPopup> message) : message(std::move(message)) {}

private:
    engine::Routine execute() override;

    std::shared_ptr<net::ShowPopup> message;
};

/// Ends in the first frame, this one included, in which a press starts.
class WaitForMouseCommand final : public commands::Command {
public:
    explicit WaitForMouseCommand(std::shared_ptr<WaitForMouse> action) : action(std::move(action)) {}

private:
    engine::Routine execute() override;

    std::shared_ptr<WaitForMouse> action;
};

/// Keeps its action and ends at once; the screen draws no arrow for it.
class ShowArrowCommand final : public commands::Command {
public:
    explicit ShowArrowCommand(std::shared_ptr<ShowArrow> action) : action(std::move(action)) {}
    const std::shared_ptr<ShowArrow>& Action() const { return action; }

private:
    engine::Routine execute() override { co_return; }

    std::shared_ptr<ShowArrow> action;
};

/// Keeps its action and ends at once.
class HideArrowCommand final : public commands::Command {
public:
    explicit HideArrowCommand(std::shared_ptr<HideArrow> action) : action(std::move(action)) {}
    const std::shared_ptr<HideArrow>& Action() const { return action; }

private:
    engine::Routine execute() override { co_return; }

    std::shared_ptr<HideArrow> action;
};

}  // namespace kvr::playmat
