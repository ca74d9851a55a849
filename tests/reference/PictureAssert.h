#pragma once

#include "tests/reference/Picture.h"

#include <gtest/gtest.h>

#include <string>

namespace reference {

// Success for an empty difference report, else a failure that prints it.
inline testing::AssertionResult NoDifference(const std::string& difference)
{
    if (difference.empty())
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << difference;
}

inline testing::AssertionResult SamePicture(const Picture& actual, const Picture& expected)
{
    return NoDifference(Difference(actual, expected));
}

} // namespace reference
