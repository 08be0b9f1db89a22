// sound_large_files_test.cpp -- key sound files larger than what loading
// reads of them on the game's thread: real ones load whole, and the huge
// files a song folder may hold fail, or load as what they are, without the
// game's thread reading them through.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "platform/sdl/sdl_test_hooks.h"
#include "tests/sdl/sound_files.h"
#include "tests/sdl/wav_file.h"

namespace {

constexpr long long kHugeBytes = 255LL << 20;
constexpr long kLongestFrames = 44100L * 60 * 20;  // the kit keeps no more of a sound

std::vector<char> ReadFixture(const char* name) {
    const char* dir = std::getenv("VINDARO_SOURCE_DIR");
    std::ifstream in(std::string(dir ? dir : ".") + "/tests/data/sdl/" + name, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
}

void SetLittleEndian(std::vector<char>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xff);
}

// The 44-byte header of a PCM WAV file whose data chunk holds dataBytes.
std::vector<char> WavHeader(int rate, int channels, int bits, uint32_t dataBytes) {
    std::vector<char> header = MakeWav(rate, channels, bits, 0);
    SetLittleEndian(header, 4, 36 + dataBytes);
    SetLittleEndian(header, 40, dataBytes);
    return header;
}

// The header of an ADPCM WAV file, mono at 44.1 kHz in blocks of 256 bytes,
// whose data chunk holds dataBytes: IMA (format 0x11) or MS (format 2, with
// its seven standard pairs of coefficients). Blocks of zeros decode to
// silence.
std::vector<char> AdpcmWavHeader(int format, uint32_t dataBytes) {
    const bool ima = format == 0x11;
    std::vector<char> fmt;
    PutLittleEndian(fmt, static_cast<uint32_t>(format), 2);
    PutLittleEndian(fmt, 1, 2);                  // channels
    PutLittleEndian(fmt, 44100, 4);              // rate
    PutLittleEndian(fmt, 44100 * 256 / 505, 4);  // bytes a second
    PutLittleEndian(fmt, 256, 2);                // block
    PutLittleEndian(fmt, 4, 2);                  // bits a sample
    PutLittleEndian(fmt, ima ? 2 : 32, 2);       // bytes that follow
    PutLittleEndian(fmt, ima ? 505 : 500, 2);    // samples a block
    if (!ima) {
        const int pairs[7][2] = {{256, 0}, {512, -256}, {0, 0},     {192, 64},
                                 {240, 0}, {460, -208}, {392, -232}};
        PutLittleEndian(fmt, 7, 2);
        for (const auto& pair : pairs) {
            PutLittleEndian(fmt, static_cast<uint32_t>(pair[0]), 2);
            PutLittleEndian(fmt, static_cast<uint32_t>(pair[1]), 2);
        }
    }
    std::vector<char> out = {'R', 'I', 'F', 'F'};
    PutLittleEndian(out, static_cast<uint32_t>(4 + 8 + fmt.size() + 8) + dataBytes, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutLittleEndian(out, static_cast<uint32_t>(fmt.size()), 4);
    out.insert(out.end(), fmt.begin(), fmt.end());
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    PutLittleEndian(out, dataBytes, 4);
    return out;
}

// The first page of an Ogg stream.
std::vector<char> FirstPage(const std::vector<char>& ogg) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(ogg.data());
    size_t length = 27 + bytes[26];
    for (int i = 0; i < bytes[26]; ++i) length += bytes[27 + i];
    return std::vector<char>(ogg.begin(), ogg.begin() + static_cast<long>(length));
}

std::vector<char> Joined(std::vector<char> first, const std::vector<char>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

class SoundLargeFilesTest : public SoundFolderTest {
protected:
    // The bytes followed by zeros up to size bytes, which take no disk space.
    std::string WriteSparse(const char* name, const std::vector<char>& bytes, long long size) {
        std::string path = Write(name, bytes);
        std::filesystem::resize_file(path, static_cast<uintmax_t>(size));
        return path;
    }
};

TEST_F(SoundLargeFilesTest, HugeFilesThatAreNotWhatTheyClaimGiveMinusOne) {
    const std::vector<char> riff = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    std::vector<char> noChannels = WavHeader(44100, 2, 16, kHugeBytes - 44);
    noChannels[22] = 0;
    const std::string cases[] = {
        WriteSparse("zeros.wav", {}, kHugeBytes),
        WriteSparse("zeros.ogg", {}, kHugeBytes),
        WriteSparse("only_signature.wav", riff, kHugeBytes),
        WriteSparse("no_channels.wav", noChannels, kHugeBytes),
        WriteSparse("only_capture.ogg", {'O', 'g', 'g', 'S'}, kHugeBytes),
        WriteSparse("wav_named_ogg.ogg", {'R', 'I', 'F', 'X'}, kHugeBytes),
    };
    for (const std::string& path : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(KitLoadSound(path.c_str(), 3, -1), -1);
    }
    EXPECT_EQ(SdlTestSoundLoadedCount(), 0);
}

TEST_F(SoundLargeFilesTest, HugeFilesWithAGoodHeaderLoadAsWhatTheyAre) {
    const std::vector<char> ogg = ReadFixture("key_stereo.ogg");
    ASSERT_FALSE(ogg.empty());
    struct Case {
        const char* what;
        std::string path;
        long frames;  // 0: the sound plays nothing
    };
    const Case cases[] = {
        {"an Ogg stream's first page, then zeros",
         WriteSparse("first_page.ogg", FirstPage(ogg), kHugeBytes), 0},
        {"a whole Ogg stream, then zeros", WriteSparse("whole.ogg", ogg, kHugeBytes), 22050},
        {"a WAV file of silence too long to keep whole",
         WriteSparse("silence.wav", WavHeader(44100, 2, 16, kHugeBytes - 44), kHugeBytes),
         kLongestFrames},
        // Hours of samples, of which the first twenty minutes are decoded.
        {"an IMA ADPCM WAV file of hours",
         WriteSparse("ima.wav", AdpcmWavHeader(0x11, kHugeBytes - 48), kHugeBytes), kLongestFrames},
        {"an MS ADPCM WAV file of hours",
         WriteSparse("ms.wav", AdpcmWavHeader(2, kHugeBytes - 78), kHugeBytes), kLongestFrames},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int sound = KitLoadSound(c.path.c_str(), 3, -1);
        ASSERT_GT(sound, 0);
        EXPECT_NEAR(SdlTestSoundFrames(sound), c.frames, 1);
        uint32_t bytes = 0;
        const auto* samples = reinterpret_cast<const int16_t*>(SdlTestSoundSamples(sound, &bytes));
        if (c.frames == kLongestFrames) {
            ASSERT_NE(samples, nullptr);
            for (uint32_t at : {0u, bytes / 4, bytes / 2 - 2}) EXPECT_EQ(samples[at], 0);
        }
        KitDeleteAllSounds();
    }
}

TEST_F(SoundLargeFilesTest, LargeRealFilesLoadWhole) {
    // Two seconds of a left and a right level.
    std::vector<char> wav = MakeWav(44100, 2, 16, 88200);
    SetWav16Samples(wav, 2, [](int, int c) { return c == 0 ? -3000 : 5000; });
    std::vector<char> wavCut(wav.begin(), wav.begin() + 44 + 4 * 70000);
    // Its format and data chunks after 100 KiB of tags.
    std::vector<char> tags = {'R', 'I', 'F', 'F', 0,   0,   0, 0, 'W', 'A',
                              'V', 'E', 'L', 'I', 'S', 'T', 0, 0, 0,   0};
    SetLittleEndian(tags, 16, 100 << 10);
    tags.resize(tags.size() + (100 << 10));
    std::vector<char> wavTagged = Joined(tags, std::vector<char>(wav.begin() + 12, wav.end()));
    SetLittleEndian(wavTagged, 4, static_cast<uint32_t>(wavTagged.size() - 8));
    const std::vector<char> ogg = ReadFixture("key_stereo.ogg");
    struct Case {
        const char* what;
        std::string path;
        long frames;
    };
    const Case cases[] = {
        {"a WAV file of two seconds", Write("long.wav", wav), 88200},
        {"the same, cut short", Write("cut.wav", wavCut), 70000},
        {"the same, after 100 KiB of tags", Write("tagged.wav", wavTagged), 88200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int sound = KitLoadSound(c.path.c_str(), 3, -1);
        ASSERT_GT(sound, 0);
        uint32_t bytes = 0;
        const auto* samples = reinterpret_cast<const int16_t*>(SdlTestSoundSamples(sound, &bytes));
        ASSERT_NE(samples, nullptr);
        ASSERT_EQ(bytes, static_cast<uint32_t>(c.frames) * 4);
        for (long f = 0; f < c.frames; f += 997) {
            ASSERT_EQ(samples[2 * f], -3000) << "frame " << f;
            ASSERT_EQ(samples[2 * f + 1], 5000) << "frame " << f;
        }
    }

    // An Ogg file with 100 KiB of zeros after its stream decodes to the same
    // samples as the stream alone.
    int alone = KitLoadSound(Write("alone.ogg", ogg).c_str(), 3, -1);
    int padded =
        KitLoadSound(Write("padded.ogg", Joined(ogg, std::vector<char>(100 << 10))).c_str(), 3, -1);
    uint32_t aloneBytes = 0, paddedBytes = 0;
    const uint8_t* aloneSamples = SdlTestSoundSamples(alone, &aloneBytes);
    const uint8_t* paddedSamples = SdlTestSoundSamples(padded, &paddedBytes);
    ASSERT_NE(aloneSamples, nullptr);
    ASSERT_NE(paddedSamples, nullptr);
    EXPECT_EQ(aloneBytes, 22050u * 4);
    ASSERT_EQ(paddedBytes, aloneBytes);
    EXPECT_EQ(std::memcmp(aloneSamples, paddedSamples, aloneBytes), 0);
}

}  // namespace
