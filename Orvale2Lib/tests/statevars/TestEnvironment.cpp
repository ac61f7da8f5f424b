#include <gtest/gtest.h>

#include "laws/ControlLawFactory.h"

namespace {

// The laws the tests register live in the process-wide registry; it frees
// them once every test has run.
class LawRegistryEnvironment : public ::testing::Environment {
public:
    void TearDown() override { OV2::ControlLawFactory::shutdown(); }
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new LawRegistryEnvironment);

} // namespace
