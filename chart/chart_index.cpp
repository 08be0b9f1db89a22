// chart_index.cpp -- two-character chart indices and the event comparator.
#include "chart/chart_data.h"

namespace {

// 0 to 35 for '0'-'9' and 'A'-'Z'; -1 for any other byte.
int IndexDigit(int c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return -1;
}

}  // namespace

int ParseIndex(int radix, int first, int second) {
    int high = IndexDigit(first);
    int low = IndexDigit(second);
    if (high < 0 || low < 0 || high >= radix || low >= radix) return -1;
    return high * radix + low;
}

int CompareEventPos(const void* a, const void* b) {
    int32_t left = static_cast<const BgmEvent*>(a)->pos;
    int32_t right = static_cast<const BgmEvent*>(b)->pos;
    return (left > right) - (left < right);
}
