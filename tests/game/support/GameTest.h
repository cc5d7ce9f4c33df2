#pragma once
// The fixture for game tests: a headless director, a fresh store and writable directory of the
// test's own, the real assets on the search path, and the game's process-wide objects reset.

#include <string>

#include "support/HeadlessTest.h"

namespace game::testing {

class GameTest : public engine::testing::HeadlessTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The writable directory of this test (with trailing '/').
    const std::string& dataDir() const { return dataDir_; }
    // Closes and reopens the store and the player record, as a restart of the process would.
    void restartProcess();

private:
    std::string dataDir_;
};

}  // namespace game::testing
