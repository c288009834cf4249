#include "match/commands/sequence_effect_commands.h"

namespace kvr::match {

engine::Routine GameEffectMessageCommand::execute() {
    co_return;
}

engine::Routine GameLogMessageCommand::execute() {
    co_return;
}

}  // namespace kvr::match
