/*
 * Checks how configuration text becomes entries, how a typed definition turns an entry into a
 * value or falls back to its default, and when a changed file takes effect. The definitions read
 * one shared default config, so a test sets that up before it constructs one. Overrides and file
 * changes are followed through the value together with its version.
 */
#include "settings/config/config_definition.h"
#include "support/engine_test.h"

namespace kvr::settings {
namespace {

using ::testing::ElementsAre;
namespace Logged = testing::Logged;

using Config = testing::EngineTest;

TEST(ConfigFiles, OnlyWellFormedLinesBecomeEntries) {
    // The byte-order mark is dropped, so the first line still counts as a comment, and \r\n, \r
    // and \n each end a line. In " # key=3" the leading space keeps the # from opening a comment,
    // and trimming then leaves the key "# key".
    const auto file = ConfigFile::FromFileContents(
        "\xEF\xBB\xBF# comment = 1\r\n// comment = 2\rUrl = a=b # c\r\n # key=3\n=4\n \t=5\nno sign\n"
        "\u00A0Empty\u00A0=\nURL = second");
    EXPECT_THAT(file.Entries(),
                ElementsAre(ConfigEntry{"Url", "a=b # c"}, ConfigEntry{"# key", "3"}, ConfigEntry{"Empty", ""}));
    // Keys match without regard to case, so the later "URL" is a duplicate of "Url", and the first
    // value stays.
    EXPECT_EQ(file.Get("uRL"), "a=b # c");
    EXPECT_EQ(file.DuplicateReport(), "Duplicate key: URL will be ignored\nDuplicates Found!\n");
}

TEST_F(Config, AnUnusableValueGivesTheDefault) {
    // A sign and leading zeros are accepted. Grouping, hexadecimal, trailing text and 2147483648,
    // one above the largest 32-bit int, all give the default 7.
    const std::vector<std::pair<std::string, int>> numbers = {{"+5", 5},   {"08", 8},         {"-3", -3},  {"1,000", 7},
                                                              {"0x10", 7}, {"2147483648", 7}, {"5 px", 7}, {"", 7}};
    std::string text = "on = TRUE\nunsure = yes\nblank =\n";
    for (const auto& [written, value] : numbers) text += "n" + written + " = " + written + "\n";
    ConfigDefinition::InitializeDefaultConfig(text);

    for (const auto& [written, value] : numbers)
        EXPECT_EQ(IntConfigDefinition("n" + written, 7).Get(), value) << written;
    EXPECT_TRUE(BoolConfigDefinition("on", false).Get());
    EXPECT_FALSE(BoolConfigDefinition("unsure", false).Get());
    EXPECT_EQ(StringConfigDefinition("blank", "default").Get(), "default");
}

TEST_F(Config, DefinitionsNeedTheDefaultConfigWhichIsSetOnce) {
    EXPECT_THROW(IntConfigDefinition("port", 1), engine::ArgumentNullException);
    // A missing file also counts as setting the config, so the "port = 2" that follows is logged
    // and ignored, and port keeps its default 1.
    ConfigDefinition::InitializeDefaultConfig(folder.Path(), "missing.cfg");
    ConfigDefinition::InitializeDefaultConfig("port = 2");
    EXPECT_EQ(Logged::Take("Default Config already set."), 1);
    EXPECT_EQ(IntConfigDefinition("port", 1).Get(), 1);
}

TEST_F(Config, AnOverrideHidesTheFileUntilItIsDropped) {
    ConfigDefinition::InitializeDefaultConfig("port = 2");
    IntConfigDefinition port("port", 1);
    for (int twice = 0; twice < 2; ++twice) {
        port.SetWithoutSave(3);
        // Repeating the same override is no change, so the second round still finds version 2.
        EXPECT_EQ(std::pair(port.Get(), port.Version()), std::pair(3, std::uint64_t{2}));
    }
    for (int twice = 0; twice < 2; ++twice) {
        port.DeleteWithoutSave();
        EXPECT_EQ(std::pair(port.Get(), port.Version()), std::pair(2, std::uint64_t{3}));
    }
}

TEST_F(Config, TheFileIsReadAgainOnlyAfterAReportedChange) {
    VersionedConfig config(folder.Path(), "game.cfg");
    ConfigSetting<std::string> host("none", [&] { return config.Get("host"); });
    folder.Write("game.cfg", "host = first");
    // Asking for the version already reads the file, which is why "first" survives the overwrite
    // below.
    EXPECT_EQ(host.Version(), 1u);
    folder.Write("game.cfg", "other = second");
    EXPECT_EQ(host.Get(), "first");
    config.handleFileChange();
    EXPECT_EQ(host.Version(), 2u);
    EXPECT_EQ(host.Get(), "none");
}

}  // namespace
}  // namespace kvr::settings
