#include "app/register_types.h"
#include "commands/register_types.h"
#include "companion/register_types.h"
#include "content/register_types.h"
#include "core/register_types.h"
#include "data/register_types.h"
#include "engine/launch/launch.h"
#include "input/register_types.h"
#include "net/register_types.h"
#include "ui/register_types.h"

namespace {

void registerTypes() {
    kvr::core::RegisterTypes();
    kvr::data::RegisterTypes();
    kvr::commands::RegisterTypes();
    kvr::content::RegisterTypes();
    kvr::net::RegisterTypes();
    kvr::input::RegisterTypes();
    kvr::ui::RegisterTypes();
    kvr::app::RegisterTypes();
    kvr::companion::RegisterTypes();
}

}  // namespace

int main(int argc, char** argv) {
    return kvr::engine::Launch({.firstScene = "Main", .registerTypes = registerTypes}, {argv, argv + argc});
}
