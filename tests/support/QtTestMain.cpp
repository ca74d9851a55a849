#include "winlib/forms/Application.h"

#include <gtest/gtest.h>

#include <cstdlib>

// Every test runs inside the application object, on the offscreen platform unless told otherwise.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    TApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
