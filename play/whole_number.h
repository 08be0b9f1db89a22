// whole_number.h -- doubles truncated toward zero to an int without overflow,
// for the pixel and tempo values the play shows.
#pragma once

#include <climits>

// Truncates toward zero; values beyond the int range stay at its ends and NaN
// gives 0, so a wild tempo in a broken chart cannot make the conversion
// undefined.
inline int TruncToInt(double value) {
    if (!(value == value)) return 0;
    if (value >= 2147483647.0) return INT_MAX;
    if (value <= -2147483648.0) return INT_MIN;
    return static_cast<int>(value);
}
