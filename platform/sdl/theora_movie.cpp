// theora_movie.cpp -- reads an Ogg Theora movie page by page from its file and
// decodes its frames into an RGBA picture as the play's clock reaches them.
#include "platform/sdl/theora_movie.h"

#include <ogg/ogg.h>
#include <theora/theoradec.h>

#include <cstdio>
#include <new>

#include "platform/common/media_head.h"
#include "platform/common/regular_file.h"

namespace {

constexpr int kReadBytes = 16384;
// How far the reader looks for the movie's next page before it takes the file
// as ended: a page holds at most 65,307 bytes and follows the last, a sound
// muxed in puts between two of the movie's at most its pages for the 255
// frames one page can hold, and 16 MiB are a minute and a half even of CD
// sound, so no real movie comes near, while a hole is given up in
// milliseconds.
constexpr long long kMaxPageSearchBytes = 16LL << 20;
// A background movie is shown at most 330 x 323; anything beyond this is a
// broken header, not a picture worth gigabytes.
constexpr unsigned kMaxPictureSide = 4096;

}  // namespace

struct TheoraMovie {
    FILE* file;
    ogg_sync_state sync;
    ogg_stream_state stream;
    bool streamReady;
    int serial;
    th_info info;
    th_comment comment;
    th_setup_info* setup;
    th_dec_ctx* decoder;
    ogg_packet pending;  // the first frame's packet, met while reading the headers
    bool hasPending;
    bool fileEnded;
    long long searched;  // bytes read since the movie's last page
    bool movieEnded;
    long long framesDecoded;  // frame slots consumed, duplicates and damaged ones included
    bool frameReady;          // rgba holds a decoded frame
    int width;
    int height;
    unsigned char* rgba;
};

namespace {

// The next page of the file; 0 at its end.
int NextPage(TheoraMovie* m, ogg_page* page) {
    for (;;) {
        int found = ogg_sync_pageout(&m->sync, page);
        if (found > 0) return 1;
        if (found < 0) continue;  // skipped damaged bytes up to the next page
        if (m->fileEnded) return 0;
        if (m->searched >= kMaxPageSearchBytes) {
            m->fileEnded = true;
            return 0;
        }
        char* buffer = ogg_sync_buffer(&m->sync, kReadBytes);
        if (!buffer) return 0;
        size_t got = std::fread(buffer, 1, kReadBytes, m->file);
        if (got == 0) {
            m->fileEnded = true;
            continue;
        }
        ogg_sync_wrote(&m->sync, static_cast<long>(got));
        m->searched += static_cast<long long>(got);
    }
}

// The next packet of the Theora stream; 0 at the end of the file.
int NextPacket(TheoraMovie* m, ogg_packet* packet) {
    if (m->hasPending) {
        *packet = m->pending;
        m->hasPending = false;
        return 1;
    }
    for (;;) {
        int found = ogg_stream_packetout(&m->stream, packet);
        if (found > 0) return 1;
        if (found < 0) continue;  // a gap in the stream: go on after it
        ogg_page page;
        if (!NextPage(m, &page)) return 0;
        if (ogg_page_serialno(&page) == m->serial) {
            ogg_stream_pagein(&m->stream, &page);
            m->searched = 0;
        }
    }
}

void ResetHeaders(TheoraMovie* m) {
    th_info_clear(&m->info);
    th_comment_clear(&m->comment);
    th_info_init(&m->info);
    th_comment_init(&m->comment);
}

// Finds the Theora stream among the stream heads and reads its three headers;
// stops at the first frame's packet, kept for the first decode.
int ReadHeaders(TheoraMovie* m) {
    ogg_page page;
    ogg_packet packet;
    while (NextPage(m, &page)) {
        if (!m->streamReady) {
            // Every stream's head comes before any other page.
            if (!ogg_page_bos(&page)) return -1;
            ogg_stream_state probe;
            if (ogg_stream_init(&probe, ogg_page_serialno(&page)) != 0) return -1;
            if (ogg_stream_pagein(&probe, &page) == 0 &&
                ogg_stream_packetout(&probe, &packet) == 1 &&
                th_decode_headerin(&m->info, &m->comment, &m->setup, &packet) > 0) {
                m->stream = probe;
                m->streamReady = true;
                m->serial = ogg_page_serialno(&page);
                m->searched = 0;
            } else {
                ogg_stream_clear(&probe);
                ResetHeaders(m);
                continue;
            }
        } else {
            if (ogg_page_serialno(&page) != m->serial) continue;
            if (ogg_stream_pagein(&m->stream, &page) != 0) return -1;
            m->searched = 0;
        }
        for (;;) {
            int found = ogg_stream_packetout(&m->stream, &packet);
            if (found == 0) break;
            if (found < 0) return -1;
            int header = th_decode_headerin(&m->info, &m->comment, &m->setup, &packet);
            if (header > 0) continue;
            if (header < 0) return -1;
            m->pending = packet;
            m->hasPending = true;
            return 0;
        }
    }
    return -1;
}

int SetUpPicture(TheoraMovie* m) {
    const th_info& info = m->info;
    if (info.pixel_fmt != TH_PF_420 && info.pixel_fmt != TH_PF_422 && info.pixel_fmt != TH_PF_444)
        return -1;
    if (info.pic_width == 0 || info.pic_height == 0 || info.pic_width > kMaxPictureSide ||
        info.pic_height > kMaxPictureSide)
        return -1;
    if (info.pic_x + info.pic_width > info.frame_width ||
        info.pic_y + info.pic_height > info.frame_height)
        return -1;
    if (info.fps_numerator == 0 || info.fps_denominator == 0) return -1;
    m->decoder = th_decode_alloc(&m->info, m->setup);
    if (!m->decoder) return -1;
    m->width = static_cast<int>(info.pic_width);
    m->height = static_cast<int>(info.pic_height);
    size_t bytes = static_cast<size_t>(m->width) * m->height * 4;
    m->rgba = new (std::nothrow) unsigned char[bytes];
    if (!m->rgba) return -1;
    for (size_t i = 0; i < bytes; i += 4) {
        m->rgba[i] = m->rgba[i + 1] = m->rgba[i + 2] = 0;
        m->rgba[i + 3] = 255;
    }
    return 0;
}

inline unsigned char Clamp255(int v) {
    return static_cast<unsigned char>(v < 0 ? 0 : v > 255 ? 255 : v);
}

// Converts the picture region of the decoded frame (ITU-R BT.601, video
// range). Returns -1, converting nothing, when a plane is smaller than the
// headers promised.
int ConvertFrame(TheoraMovie* m, th_ycbcr_buffer planes) {
    const th_info& info = m->info;
    const int xdec = (info.pixel_fmt & 1) ? 0 : 1;
    const int ydec = (info.pixel_fmt & 2) ? 0 : 1;
    const int left = static_cast<int>(info.pic_x);
    const int top = static_cast<int>(info.pic_y);
    const int right = left + m->width - 1;
    const int bottom = top + m->height - 1;
    if (planes[0].width <= right || planes[0].height <= bottom) return -1;
    for (int p = 1; p < 3; ++p) {
        if (planes[p].width <= (right >> xdec) || planes[p].height <= (bottom >> ydec)) return -1;
    }
    unsigned char* out = m->rgba;
    for (int y = top; y <= bottom; ++y) {
        const unsigned char* luma = planes[0].data + static_cast<long>(y) * planes[0].stride;
        const unsigned char* cb = planes[1].data + static_cast<long>(y >> ydec) * planes[1].stride;
        const unsigned char* cr = planes[2].data + static_cast<long>(y >> ydec) * planes[2].stride;
        for (int x = left; x <= right; ++x) {
            int c = 298 * (luma[x] - 16) + 128;
            int d = cb[x >> xdec] - 128;
            int e = cr[x >> xdec] - 128;
            out[0] = Clamp255((c + 409 * e) >> 8);
            out[1] = Clamp255((c - 100 * d - 208 * e) >> 8);
            out[2] = Clamp255((c + 516 * d) >> 8);
            out[3] = 255;
            out += 4;
        }
    }
    return 0;
}

}  // namespace

TheoraMovie* SdlTheoraOpen(const char* resolvedPath) {
    if (!resolvedPath) return nullptr;
    FILE* file = OpenRegularStream(resolvedPath);
    if (!file) return nullptr;
    // Not an Ogg file at all: say so before setting anything up.
    unsigned char head[kMediaHeadBytes];
    size_t got = std::fread(head, 1, kMediaHeadBytes, file);
    if (MediaFormatOf(head, got) != MediaFormat::Ogg) {
        std::fclose(file);
        return nullptr;
    }
    std::rewind(file);
    auto* m = new (std::nothrow) TheoraMovie{};
    if (!m) {
        std::fclose(file);
        return nullptr;
    }
    m->file = file;
    ogg_sync_init(&m->sync);
    th_info_init(&m->info);
    th_comment_init(&m->comment);
    if (ReadHeaders(m) != 0 || SetUpPicture(m) != 0) {
        SdlTheoraClose(m);
        return nullptr;
    }
    return m;
}

int SdlTheoraSize(const TheoraMovie* m, int* width, int* height) {
    if (!m) return -1;
    if (width) *width = m->width;
    if (height) *height = m->height;
    return 0;
}

int SdlTheoraFrameAt(TheoraMovie* m, int millis, const unsigned char** rgba) {
    if (!m || !rgba) return -1;
    // Frame k is shown from k * den / num seconds on; the product cannot
    // overflow 64 bits for any int millis and 32-bit rate.
    long long target = millis < 0 ? -1
                                  : static_cast<long long>(static_cast<unsigned long long>(millis) *
                                                           m->info.fps_numerator /
                                                           (1000ULL * m->info.fps_denominator));
    bool fresh = false;
    while (m->framesDecoded <= target && !m->movieEnded) {
        ogg_packet packet;
        if (!NextPacket(m, &packet)) {
            m->movieEnded = true;
            break;
        }
        // A stray header packet takes no frame time.
        if (packet.bytes > 0 && (packet.packet[0] & 0x80)) continue;
        // A damaged packet is skipped and the last good frame stays.
        if (th_decode_packetin(m->decoder, &packet, nullptr) == 0) fresh = true;
        ++m->framesDecoded;
        if (packet.e_o_s) m->movieEnded = true;
    }
    if (fresh) {
        th_ycbcr_buffer planes;
        if (th_decode_ycbcr_out(m->decoder, planes) != 0 || ConvertFrame(m, planes) != 0) {
            *rgba = m->frameReady ? m->rgba : nullptr;
            return -1;
        }
        m->frameReady = true;
        *rgba = m->rgba;
        return 1;
    }
    *rgba = m->frameReady ? m->rgba : nullptr;
    return 0;
}

void SdlTheoraClose(TheoraMovie* m) {
    if (!m) return;
    if (m->decoder) th_decode_free(m->decoder);
    th_setup_free(m->setup);
    th_info_clear(&m->info);
    th_comment_clear(&m->comment);
    if (m->streamReady) ogg_stream_clear(&m->stream);
    ogg_sync_clear(&m->sync);
    if (m->file) std::fclose(m->file);
    delete[] m->rgba;
    delete m;
}
