#pragma once

#include "content/database/core_db.h"
#include "content/register_types.h"
#include "support/commands/command_test.h"

namespace kvr::testing {

/// A database configuration made of plain values.
struct TestDatabaseConfig final : content::IDatabaseConfig {
    explicit TestDatabaseConfig(std::string path) : path(std::move(path)) {}

    int SchemaVersion() const override { return schemaVersion; }
    std::string DbPath() const override { return path; }
    std::string PrebuiltPath() const override { return prebuiltPath; }
    std::string PrebuiltVersion() const override { return prebuiltVersion; }

    std::string path;
    int schemaVersion = 3;
    std::string prebuiltPath;
    std::string prebuiltVersion;
};

/// An engine with the command runners, which knows the types of the content library.
class ContentTest : public CommandTest {
public:
    ContentTest() { content::RegisterTypes(); }

    std::shared_ptr<TestDatabaseConfig> DatabaseAt(const std::string& file) const {
        return std::make_shared<TestDatabaseConfig>(folder.Path() / file);
    }
};

}  // namespace kvr::testing
