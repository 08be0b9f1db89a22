// sdl_sjis.cpp -- the game's Shift-JIS texts (code page 932) as UTF-8 for SDL
// and its fonts.
#include <iconv.h>

#include <cerrno>

#include "platform/sdl/sdl_kit.h"

namespace {

// The module's one record: the converter, opened on first use and kept
// for the life of the process.
struct SjisKit {
    iconv_t cd = reinterpret_cast<iconv_t>(-1);
    bool tried = false;
};

// Made on first use and never destroyed: a kit thread may still use it while
// the process exits.
SjisKit& Kit() {
    static SjisKit* kit = new SjisKit();
    return *kit;
}

iconv_t Converter() {
    SjisKit& converter = Kit();
    if (!converter.tried) {
        converter.tried = true;
        converter.cd = iconv_open("UTF-8", "CP932");
    }
    return converter.cd;
}

}  // namespace

size_t SdlSjisToUtf8(const char* in, size_t length, char* out, size_t outSize) {
    if (outSize == 0) return 0;
    size_t written = 0;
    iconv_t cd = Converter();
    char* source = const_cast<char*>(in);
    size_t sourceLeft = in == nullptr ? 0 : length;
    while (sourceLeft > 0 && written + 1 < outSize) {
        if (cd == reinterpret_cast<iconv_t>(-1)) {
            // No converter: ASCII passes, the rest shows as '?'.
            unsigned char byte = static_cast<unsigned char>(*source);
            out[written++] = byte < 0x80 ? static_cast<char>(byte) : '?';
            ++source;
            --sourceLeft;
            continue;
        }
        char* target = out + written;
        size_t targetLeft = outSize - 1 - written;
        size_t result = iconv(cd, &source, &sourceLeft, &target, &targetLeft);
        written = static_cast<size_t>(target - out);
        if (result != static_cast<size_t>(-1)) break;
        if (errno == E2BIG || written + 1 >= outSize) break;
        // A broken or cut-off character: one byte becomes '?'.
        out[written++] = '?';
        ++source;
        --sourceLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    out[written] = '\0';
    return written;
}
