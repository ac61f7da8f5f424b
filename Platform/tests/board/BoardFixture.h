#ifndef PLATFORM_TESTS_BOARDFIXTURE_H
#define PLATFORM_TESTS_BOARDFIXTURE_H

#include <gtest/gtest.h>

#include "settings/HostSettings.h"
#include "sim/Board.h"

namespace Platform {
namespace test {

// Every test starts from a board at power-on and the unit's settings.
class BoardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        board().reset();
        resetHostSettings();
    }
    void TearDown() override
    {
        board().reset();
        resetHostSettings();
    }
};

} // namespace test
} // namespace Platform

#endif
