// chart_text.h -- the small text readers both chart passes share: the line
// kinds, the split into key and value, integers, reals and header texts.
#pragma once

#include <cstdint>

// Size of the line buffer handed to KitReadLine.
constexpr int kLineBufferSize = 2048;

// A piece of a line: start and length in bytes (start may point anywhere when
// the length is 0).
struct TextSpan {
    const char* text = "";
    int length = 0;
};

// A line split at its first separator that follows some other character.
struct SplitLine {
    bool hasKey = false;
    TextSpan key;    // from the first non-separator up to the separator
    TextSpan value;  // everything after that separator; empty without one
};

// A channel line: its second character is a decimal digit.
bool IsChannelLine(const char* line, int length);

// Skips leading separators, then splits at the next one.
SplitLine SplitAt(const char* line, int length, char separator);

// The part of span from character first (counted from 1) on, at most count
// characters; empty where the span is too short.
TextSpan SubSpan(TextSpan span, int first, int count);

// Leading white space, an optional sign, decimal digits up to the first other
// character; 0 without a digit. Saturates at the int32 range.
int32_t ReadInteger(TextSpan span);

// Leading white space, an optional sign, digits with an optional decimal point
// and fraction, an optional exponent; 0.0 when no number begins the span.
double ReadReal(TextSpan span);

// Copies span into a header text of size bytes (terminator included), cut
// before the first double-byte character that would not fit whole.
void CopyHeaderText(char* out, int size, TextSpan span);
