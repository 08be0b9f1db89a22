// kit_files_fuzz.cpp -- any bytes as a chart read line by line, and as an
// image or sound file probed by the scripted kit: nothing may crash or write
// past a buffer.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "platform/scripted/media_probe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/vindaro_kit_fuzz_" + std::to_string(getpid());
    if (size < 1) return 0;
    // The first byte picks the line buffer's size.
    int bufferSize = 1 + data[0] % 64;
    FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) return 0;
    std::fwrite(data + 1, 1, size - 1, out);
    std::fclose(out);

    std::vector<char> buffer(static_cast<size_t>(bufferSize));
    int file = KitOpenFile(path.c_str(), 0);
    size_t total = 0;
    int length;
    while ((length = KitReadLine(buffer.data(), bufferSize, file)) >= 0) {
        if (length >= bufferSize || buffer[static_cast<size_t>(length)] != '\0') __builtin_trap();
        total += static_cast<size_t>(length);
        if (total > size * 2 + 16) __builtin_trap();  // no progress
    }
    KitCloseFile(file);

    ProbeMedia(path);
    return 0;
}
