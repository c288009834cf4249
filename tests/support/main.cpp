#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/base/global.h"
#include "support/logged.h"

namespace {

/// Starts every test without process-wide state, and fails it for errors that it logged and did not expect.
class CleanSlate : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { kvr::testing::Logged::Begin(); }

    void OnTestEnd(const testing::TestInfo&) override {
        kvr::engine::Globals::Reset();
        kvr::testing::Logged::End();
    }
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new CleanSlate);
    return RUN_ALL_TESTS();
}
