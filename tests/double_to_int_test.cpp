// double_to_int_test.cpp -- the three conversions of a double to an int: the
// truncation toward zero, the ends of the int32 range and NaN.
#include "chart/double_to_int.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(DoubleToIntTest, EachConversionByItsRuleForNanAndTheRangeEnds) {
    struct Case {
        double x;
        int fail;         // TruncateOrFail's result
        int32_t orFail;   // what it stores when it succeeds
        int32_t nanMax;   // TruncateSaturateNanToMax
        int32_t nanZero;  // TruncateSaturateNanToZero
    };
    const Case cases[] = {
        {315.9, 0, 315, 315, 315},
        {-0.5, 0, 0, 0, 0},
        {-1.5, 0, -1, -1, -1},
        {2147483647.9, 0, INT32_MAX, INT32_MAX, INT32_MAX},
        {-2147483648.9, 0, INT32_MIN, INT32_MIN, INT32_MIN},
        {2147483648.0, -1, 0, INT32_MAX, INT32_MAX},
        {-2147483649.0, -1, 0, INT32_MIN, INT32_MIN},
        {1e300, -1, 0, INT32_MAX, INT32_MAX},
        {kInf, -1, 0, INT32_MAX, INT32_MAX},
        {-kInf, -1, 0, INT32_MIN, INT32_MIN},
        {kNan, -1, 0, INT32_MAX, 0},
    };
    for (const Case& c : cases) {
        int32_t out = 0;
        EXPECT_EQ(TruncateOrFail(c.x, &out), c.fail) << c.x;
        EXPECT_EQ(out, c.orFail) << c.x << ": a failed conversion leaves out untouched";
        EXPECT_EQ(TruncateSaturateNanToMax(c.x), c.nanMax) << c.x;
        EXPECT_EQ(TruncateSaturateNanToZero(c.x), c.nanZero) << c.x;
    }
}

}  // namespace
