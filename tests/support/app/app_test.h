#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "support/engine_test.h"

namespace kvr::testing {

/// Writes into a package's assets the texts of every locale that the asset folders hold, as one file a locale: the
/// folders are given lowest first, and of a key that two of them hold the later one's text counts, as it does when
/// start-up reads the folders themselves.
void WritePackagedTexts(const std::filesystem::path& package, const std::vector<std::filesystem::path>& folders);

/// An engine with a package of its own, in which a test launches the app shell as far as the scene "Menus", which holds
/// nothing but the pools that a scene change needs.
class AppTest : public EngineTest {
public:
    AppTest();

    /// Writes a file below the package's assets, where start-up looks for its configuration and texts.
    void WritePackaged(const std::string& path, std::string_view content);
    /// The types up to this library, and the stand-ins for an edition's main menu and notifications.
    static void RegisterAppTypes();
    /// Registers the types, and loads "Main" with this as "game.cfg".
    void BeginLaunch(std::string_view config = "AnalyticsEnabled = False");
    /// The same, and runs frames until start-up is over.
    void Launch(std::string_view config = "AnalyticsEnabled = False");
    bool HasLaunched() const;
    /// Runs the work through the executor and steps to its end; false when it threw or never ended.
    [[nodiscard]] bool RunToEnd(engine::SequencePtr work);
};

}  // namespace kvr::testing
