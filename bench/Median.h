/*
 * Finds the median in its own copy, leaving the caller's order alone; no values give 0.
 */
#pragma once

#include <algorithm>
#include <vector>

inline double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    const auto middle = values.begin() + values.size() / 2;
    std::nth_element(values.begin(), middle, values.end());
    if (values.size() % 2)
        return *middle;
    /* Nothing left of middle is larger, so the maximum there is the lower middle value: 4, 1, 3, 2
       gives 2.5. */
    return (*middle + *std::max_element(values.begin(), middle)) / 2;
}
