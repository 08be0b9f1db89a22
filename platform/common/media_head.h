// media_head.h -- what the first bytes of an image or movie file say it is,
// and whether an image's or a WAV file's headers hold, read the same way by
// both kits before either reads any further: a file is taken only as what its
// head shows.
#pragma once

#include <cstddef>

enum class MediaFormat { None, Png, Jpeg, Bmp, Ogg };

// Bytes at a file's start that tell its format.
constexpr size_t kMediaHeadBytes = 8;

// The format whose signature opens the size bytes at head: a PNG, a JPEG, a
// BMP, or an Ogg page; None for anything else (a GIF, an MPEG, a WMV too).
MediaFormat MediaFormatOf(const unsigned char* head, size_t size);

struct MediaHead {
    MediaFormat format = MediaFormat::None;  // by the signature
    // An image whose headers hold (width > 0): its size, and how many bytes
    // from the file's start its decoder needs (a PNG up to the end of its
    // IEND chunk, an uncompressed BMP up to its last row; else the whole
    // file).
    int width = 0, height = 0;
    long long bytes = 0;
};

// Reads the signature of the open regular file fd of size bytes and, for an
// image, its headers, chunk by chunk or segment by segment, never its pixels.
// A movie only gets its format: the movie readers look further.
MediaHead ReadMediaHead(int fd, long long size);

// No sound file of a song comes near 256 MiB; a bigger one is refused.
constexpr long long kMaxSoundFileBytes = 256LL << 20;

// A WAV file's format and where its samples are.
struct WavHead {
    unsigned format = 0;     // the format tag: 1 PCM, 2 MS ADPCM, 3 float, ...
    unsigned subformat = 0;  // under the extensible tag (0xFFFE), the one it wraps; else 0
    unsigned channels = 0;
    unsigned rate = 0;
    unsigned blockBytes = 0;       // the block (ADPCM) or frame size, as declared
    unsigned bits = 0;             // per sample
    unsigned samplesPerBlock = 0;  // as an ADPCM header declares it, 0 when it does not
    long long dataAt = 0;          // the data chunk's first sample byte
    long long dataBytes = 0;       // the data chunk's length, as declared
};

// Checks the chunks of the RIFF/WAVE file fd of size bytes (head: its first
// headBytes bytes when the caller has them, else null) as SDL's WAV loader
// needs them: within the first thousand chunks, a whole format chunk of an
// encoding SDL decodes (PCM, IEEE float, MS and IMA ADPCM, A-law, mu-law, or
// the extensible header) with channels and a rate, then a data chunk holding
// at least one byte. Reads chunk headers only. Returns 0 with *wav, or -1.
int ReadWavHead(int fd, long long size, const unsigned char* head, size_t headBytes, WavHead* wav);

// The bytes of the WAV file's data chunk that hold at least its first frames
// frames, whole blocks for ADPCM; the whole chunk (dataBytes) when it holds
// fewer or when the encoding's layout is not known here.
long long WavBytesForFrames(const WavHead& wav, long long frames);
