// wav_file.h -- writes PCM WAV files in memory for the sound tests and the
// key-sound loading benchmark.
#pragma once

#include <cstdint>
#include <vector>

inline void PutLittleEndian(std::vector<char>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// A PCM WAV file of frames frames of a quiet square wave (8 or 16 bits).
inline std::vector<char> MakeWav(int rate, int channels, int bits, int frames) {
    const int sampleBytes = bits / 8;
    const uint32_t dataBytes = static_cast<uint32_t>(frames * channels * sampleBytes);
    std::vector<char> out;
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    PutLittleEndian(out, 36 + dataBytes, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutLittleEndian(out, 16, 4);
    PutLittleEndian(out, 1, 2);  // PCM
    PutLittleEndian(out, channels, 2);
    PutLittleEndian(out, rate, 4);
    PutLittleEndian(out, static_cast<uint32_t>(rate) * channels * sampleBytes, 4);
    PutLittleEndian(out, channels * sampleBytes, 2);
    PutLittleEndian(out, bits, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    PutLittleEndian(out, dataBytes, 4);
    for (int f = 0; f < frames; ++f) {
        bool high = (f / 50) % 2 == 0;
        for (int c = 0; c < channels; ++c) {
            if (bits == 8)
                PutLittleEndian(out, high ? 140 : 116, 1);
            else
                PutLittleEndian(out, high ? 2000 : static_cast<uint32_t>(-2000), 2);
        }
    }
    return out;
}

// Overwrites the samples of a 16-bit WAV file made by MakeWav with
// sample(frame, channel).
template <typename SampleAt>
void SetWav16Samples(std::vector<char>& wav, int channels, SampleAt sample) {
    const size_t header = 44;
    const int frames = static_cast<int>((wav.size() - header) / (2 * channels));
    for (int f = 0; f < frames; ++f) {
        for (int c = 0; c < channels; ++c) {
            uint16_t value = static_cast<uint16_t>(sample(f, c));
            size_t at = header + 2 * (static_cast<size_t>(f) * channels + c);
            wav[at] = static_cast<char>(value & 0xff);
            wav[at + 1] = static_cast<char>(value >> 8);
        }
    }
}
