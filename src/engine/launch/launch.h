#pragma once

#include <string>
#include <vector>

namespace kvr::engine {

/// What the engine needs to know of the app that it runs.
struct AppDefinition {
    std::string firstScene;
    void (*registerTypes)();
};

/// Runs the app in a window until it quits, and answers the process's exit status: 0, or 1 when it could not start,
/// or 2 for a wrong command line. Closing the window, SIGINT and SIGTERM all ask it to quit.
int Launch(const AppDefinition& app, const std::vector<std::string>& commandLine);

}  // namespace kvr::engine
