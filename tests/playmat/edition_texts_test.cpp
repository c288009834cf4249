#include <gmock/gmock.h>

#include <map>
#include <sstream>

#include "engine/files/files.h"
#include "support/source_folder.h"

namespace kvr::testing {
namespace {

/// The texts of one of the test edition's languages, by key.
std::map<std::string, std::string> editionTexts(const std::string& locale) {
    std::map<std::string, std::string> texts;
    std::istringstream lines(
        engine::Files::ReadAll(SourceFolder() / "tests/support/edition/assets/Localization" / (locale + ".txt")));
    for (std::string line; std::getline(lines, line);) {
        if (const std::size_t equals = line.find(" = "); equals != std::string::npos)
            texts[line.substr(0, equals)] = line.substr(equals + 3);
    }
    return texts;
}

TEST(EditionTexts, EveryEnglishTextHasAGermanOneWithTheSamePlaceholders) {
    const auto english = editionTexts("en_US");
    const auto german = editionTexts("de_DE");
    ASSERT_FALSE(english.empty());
    for (const auto& [key, text] : english) {
        const auto found = german.find(key);
        ASSERT_NE(found, german.end()) << key;
        EXPECT_FALSE(found->second.empty()) << key;
        EXPECT_EQ(found->second.find("{0}") != std::string::npos, text.find("{0}") != std::string::npos) << key;
    }
    EXPECT_EQ(german.size(), english.size());
}

}  // namespace
}  // namespace kvr::testing
