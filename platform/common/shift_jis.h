// shift_jis.h -- the first bytes of Shift-JIS (code page 932) double-byte
// characters, for the file and path code that must not cut one in two.
#pragma once

inline bool IsShiftJisLeadByte(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}
