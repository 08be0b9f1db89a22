// double_to_int.h -- every conversion of a double to an int in the game:
// truncation toward zero, named by what each does with NaN and with values
// outside the int32 range, so that a wild value from a broken chart can never
// make the conversion undefined.
#pragma once

#include <cstdint>

// x truncated toward zero into out. Returns 0, or -1 (out untouched) for NaN
// and for values outside the int32 range.
inline int TruncateOrFail(double x, int32_t* out) {
    if (!(x > -2147483649.0 && x < 2147483648.0)) return -1;
    *out = static_cast<int32_t>(x);
    return 0;
}

// x truncated toward zero; values outside the range stay at its ends and NaN
// gives INT32_MAX (for a position: one that never scrolls into view).
inline int32_t TruncateSaturateNanToMax(double x) {
    int32_t value;
    if (TruncateOrFail(x, &value) == 0) return value;
    return x < 0.0 ? INT32_MIN : INT32_MAX;
}

// x truncated toward zero; values outside the range stay at its ends and NaN
// gives 0 (for a figure shown on screen).
inline int32_t TruncateSaturateNanToZero(double x) {
    if (x != x) return 0;
    return TruncateSaturateNanToMax(x);
}
