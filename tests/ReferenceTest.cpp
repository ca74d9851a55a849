/*
 * Pins the exact text with which the differences of two pictures are reported. Each case compares
 * a picture with a plain white one of 3 x 2 pixels. Difference must return the text, and
 * SamePicture must carry the same text as its message and succeed just when it is empty.
 */
#include "tests/reference/PictureAssert.h"

#include <gtest/gtest.h>

using reference::Picture;

namespace {

// A white 3 x 2 picture with the given pixels changed.
Picture WhiteWith(std::initializer_list<std::tuple<int, int, std::uint32_t>> changes)
{
    Picture p = Picture::Filled(3, 2, reference::kWhite);
    for (const auto& [x, y, rgb] : changes)
        p.Set(x, y, rgb);
    return p;
}

} // namespace

TEST(DifferenceReportTest, CountsTheDifferingPixelsAndNamesTheFirstOnesInHex)
{
    const Picture expected = WhiteWith({});
    const struct
    {
        const char* Name;
        Picture Actual;
        // Empty for equal pictures. At most five pixels are named, while the count covers them
        // all: in the third case (2,1) is one of the 6 but is not named. A different size is
        // reported alone, without any pixels.
        std::string Report;
    } cases[] = {
        {"equal", WhiteWith({}), ""},
        {"two pixels", WhiteWith({{1, 0, 0x0000FF}, {2, 1, 0x123456}}),
         "2 of 6 pixels differ: (1,0) is 0x0000FF, expected 0xFFFFFF; (2,1) is 0x123456, "
         "expected 0xFFFFFF;"},
        {"all, the first five named",
         WhiteWith({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 1, 0xABCDEF}, {2, 1, 0}}),
         "6 of 6 pixels differ: (0,0) is 0x000000, expected 0xFFFFFF; (1,0) is 0x000000, expected "
         "0xFFFFFF; (2,0) is 0x000000, expected 0xFFFFFF; (0,1) is 0x000000, expected 0xFFFFFF; "
         "(1,1) is 0xABCDEF, expected 0xFFFFFF;"},
        {"size", Picture::Filled(2, 2, reference::kWhite), "size 2x2, expected 3x2"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(reference::Difference(c.Actual, expected), c.Report) << c.Name;
        // GoogleTest shows the report as it is, hex and all.
        const testing::AssertionResult same = reference::SamePicture(c.Actual, expected);
        EXPECT_EQ(bool(same), c.Report.empty()) << c.Name;
        EXPECT_EQ(same.message(), c.Report) << c.Name;
    }
}
