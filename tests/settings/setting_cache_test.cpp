#include <gtest/gtest.h>

#include "settings/base/setting_cache.h"

namespace kvr::settings {
namespace {

/// Each step of a row, and whether the cache's version moves on after it.
struct Step {
    char action;  // 's'et the value, 'd'elete, 'r'evert, 'c'ommit
    int value = 0;
    bool moves = true;
};

void apply(SettingCache<int>& cache, const Step& step) {
    switch (step.action) {
        case 's':
            return cache.SetValue(step.value);
        case 'd':
            return cache.Delete();
        case 'r':
            return cache.Revert();
        default:
            return cache.Commit();
    }
}

TEST(SettingCache, AnAbsentStateKeepsItsContentForRevertAndCommitToCompare) {
    const struct {
        std::optional<int> stored;
        std::vector<Step> steps;
        int value;
        bool storedExists;
    } rows[] = {
        // Deleting keeps 3 behind, which differs from the empty store's leftover content.
        {std::nullopt, {{'s', 3}, {'d'}, {'r'}, {'r', 0, false}}, 1, false},
        {std::nullopt, {{'s', 3}, {'d'}, {'c'}, {'r', 0, false}, {'c', 0, false}}, 1, false},
        {std::nullopt, {{'s', 0}, {'d'}, {'r', 0, false}}, 1, false},
        {5, {{'d'}, {'d', 0, false}, {'r'}, {'r', 0, false}}, 5, true},
        {5, {{'s', 5, false}, {'s', 6}, {'c'}, {'d'}, {'c'}, {'r', 0, false}}, 1, false},
    };
    for (const auto& row : rows) {
        SettingCache<int> cache([&] { return row.stored; }, 1);
        std::uint64_t version = cache.Version();
        for (const Step& step : row.steps) {
            apply(cache, step);
            EXPECT_EQ(cache.Version() != version, step.moves) << step.action << " after " << version;
            version = cache.Version();
        }
        EXPECT_EQ(cache.Value(), row.value);
        EXPECT_EQ(cache.StoredExists(), row.storedExists);
    }
}

}  // namespace
}  // namespace kvr::settings
