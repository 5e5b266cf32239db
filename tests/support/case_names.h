// Names for the cases of parameterised tests, so that the test output shows
// a short label instead of the parameter's bytes.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace corvale::testing {

// The name generator for cases that carry a `label`.
struct CaseLabel {
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return std::string(info.param.label);
    }
};

}  // namespace corvale::testing
