// chart_text.cpp -- splitting chart lines and reading their fields.
#include "chart/chart_text.h"

#include <cstdlib>
#include <cstring>

namespace {

bool IsWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Shift-JIS lead bytes of double-byte characters.
bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

}  // namespace

bool IsChannelLine(const char* line, int length) { return length >= 2 && IsDigit(line[1]); }

SplitLine SplitAt(const char* line, int length, char separator) {
    SplitLine split;
    int start = 0;
    while (start < length && line[start] == separator) start++;
    // A line that is empty or made only of separators leaves hasKey false, with key and value both
    // empty.
    if (start == length) return split;
    int end = start;
    while (end < length && line[end] != separator) end++;
    split.hasKey = true;
    split.key = {line + start, end - start};
    // A separator at the very end also leaves the value empty.
    if (end < length) split.value = {line + end + 1, length - end - 1};
    return split;
}

TextSpan SubSpan(TextSpan span, int first, int count) {
    // first counts from 1: SubSpan(key, 2, 3) of "#00102" gives "001", and the count is clipped to
    // what remains.
    int offset = first - 1;
    if (offset >= span.length) return {};
    int available = span.length - offset;
    return {span.text + offset, count < available ? count : available};
}

int32_t ReadInteger(TextSpan span) {
    int i = 0;
    while (i < span.length && IsWhiteSpace(span.text[i])) i++;
    bool negative = false;
    if (i < span.length && (span.text[i] == '+' || span.text[i] == '-')) {
        negative = span.text[i] == '-';
        i++;
    }
    // Accumulate as a negative number so that INT32_MIN fits; saturate past it.
    int64_t value = 0;
    for (; i < span.length && IsDigit(span.text[i]); i++) {
        // Digits are subtracted, so "123" goes -1, -12, -123, and the sign is turned only at the
        // end.
        value = value * 10 - (span.text[i] - '0');
        // Resetting to -2^40 keeps value * 10 within int64 however many digits follow.
        if (value < INT32_MIN) value = INT64_C(-1) << 40;  // stays out of range
    }
    if (negative) return value < INT32_MIN ? INT32_MIN : static_cast<int32_t>(value);
    // For "2147483648" the value is INT32_MIN, whose negation exceeds INT32_MAX, so the result
    // saturates there.
    if (-value > INT32_MAX) return INT32_MAX;
    return static_cast<int32_t>(-value);
}

double ReadReal(TextSpan span) {
    // Take the longest prefix of the accepted form, then let strtod round it;
    // strtod alone would also take "inf", "nan" and hexadecimal numbers.
    char number[kLineBufferSize + 1];
    // Only the first kLineBufferSize bytes are read, so the copy and its terminator always fit in
    // number.
    int limit = span.length < kLineBufferSize ? span.length : kLineBufferSize;
    const char* s = span.text;
    int i = 0;
    while (i < limit && IsWhiteSpace(s[i])) i++;
    int begin = i;
    if (i < limit && (s[i] == '+' || s[i] == '-')) i++;
    int digits = 0;
    while (i < limit && IsDigit(s[i])) i++, digits++;
    if (i < limit && s[i] == '.') {
        i++;
        while (i < limit && IsDigit(s[i])) i++, digits++;
    }
    // A sign or a decimal point with no digit gives 0.0.
    if (digits == 0) return 0.0;
    if (i < limit && (s[i] == 'e' || s[i] == 'E')) {
        int e = i + 1;
        if (e < limit && (s[e] == '+' || s[e] == '-')) e++;
        // The exponent is taken only when a digit follows it: for "1e+" the scan stops before the
        // 'e', and strtod sees "1".
        if (e < limit && IsDigit(s[e])) {
            while (e < limit && IsDigit(s[e])) e++;
            i = e;
        }
    }
    int length = i - begin;
    std::memcpy(number, s + begin, length);
    number[length] = '\0';
    return std::strtod(number, nullptr);
}

void CopyHeaderText(char* out, int size, TextSpan span) {
    int length = 0;
    while (length < span.length) {
        // A lead byte that is the last byte of the span counts as a single byte.
        int step =
            IsLeadByte(static_cast<unsigned char>(span.text[length])) && length + 1 < span.length
                ? 2
                : 1;
        // With size 512, a double-byte character at offsets 510 and 511 would need 512 bytes, so
        // the text is cut to 510.
        if (length + step > size - 1) break;
        length += step;
    }
    std::memcpy(out, span.text, length);
    // The terminator is always written, so size must be at least 1.
    out[length] = '\0';
}
