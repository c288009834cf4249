#include "companion/register_types.h"
#include "engine/launch.h"

int main(int argc, char** argv) {
    return kvr::engine::Launch({.firstScene = "Main", .registerTypes = kvr::companion::RegisterAllTypes},
                               {argv, argv + argc});
}
