// theora_writer.h -- writes an Ogg Theora movie frame by frame; shared by the
// tools that make the demo song's movie and the kit's test movies.
#pragma once

#include <ogg/ogg.h>
#include <theora/theoraenc.h>

#include <cstdio>

struct TheoraWriter {
    th_enc_ctx* encoder = nullptr;
    ogg_stream_state stream;
    FILE* out = nullptr;
};

// Writes pages as they fill, or every buffered packet when flush is set.
inline int TheoraWritePages(TheoraWriter& w, bool flush) {
    ogg_page page;
    while (flush ? ogg_stream_flush(&w.stream, &page) : ogg_stream_pageout(&w.stream, &page)) {
        if (std::fwrite(page.header, 1, page.header_len, w.out) !=
                static_cast<size_t>(page.header_len) ||
            std::fwrite(page.body, 1, page.body_len, w.out) != static_cast<size_t>(page.body_len)) {
            return -1;
        }
    }
    return 0;
}

// Opens path and writes the stream's headers. A fixed serial keeps the output
// the same from run to run. Returns 0 or -1.
inline int TheoraOpenWriter(TheoraWriter& w, const char* path, th_info& info, int serial) {
    w.encoder = th_encode_alloc(&info);
    if (w.encoder == nullptr) return -1;
    w.out = std::fopen(path, "wb");
    if (w.out == nullptr) {
        th_encode_free(w.encoder);
        return -1;
    }
    ogg_stream_init(&w.stream, serial);
    th_comment comment;
    th_comment_init(&comment);
    ogg_packet packet;
    bool first = true;
    while (th_encode_flushheader(w.encoder, &comment, &packet) > 0) {
        ogg_stream_packetin(&w.stream, &packet);
        if (first) TheoraWritePages(w, true);  // the stream head alone on its page
        first = false;
    }
    th_comment_clear(&comment);
    return TheoraWritePages(w, true);
}

// What a movie looks like: a picture of picWidth x picHeight at picX, picY
// inside coded frames of frameWidth x frameHeight (multiples of 16).
struct TheoraShape {
    int frameWidth, frameHeight;
    int picWidth, picHeight;
    int picX, picY;
    th_pixel_fmt format;
    int fps;
    int quality;  // 0 to 63
};

// Opens path for a movie of that shape (square pixels, a key frame at least
// every 64 frames) and writes its headers. Returns 0 or -1.
inline int TheoraOpenMovie(TheoraWriter& w, const char* path, const TheoraShape& shape,
                           int serial) {
    th_info info;
    th_info_init(&info);
    info.frame_width = shape.frameWidth;
    info.frame_height = shape.frameHeight;
    info.pic_width = shape.picWidth;
    info.pic_height = shape.picHeight;
    info.pic_x = shape.picX;
    info.pic_y = shape.picY;
    info.colorspace = TH_CS_ITU_REC_470BG;
    info.pixel_fmt = shape.format;
    info.fps_numerator = shape.fps;
    info.fps_denominator = 1;
    info.aspect_numerator = 1;
    info.aspect_denominator = 1;
    info.quality = shape.quality;
    info.keyframe_granule_shift = 6;
    const int opened = TheoraOpenWriter(w, path, info, serial);
    th_info_clear(&info);
    return opened;
}

// Encodes one frame; last marks the movie's final frame.
inline int TheoraWriteFrame(TheoraWriter& w, th_ycbcr_buffer planes, bool last) {
    if (th_encode_ycbcr_in(w.encoder, planes) != 0) return -1;
    ogg_packet packet;
    while (th_encode_packetout(w.encoder, last ? 1 : 0, &packet) > 0) {
        ogg_stream_packetin(&w.stream, &packet);
        if (TheoraWritePages(w, false) != 0) return -1;
    }
    return 0;
}

// Writes what is left and closes the file. Returns 0 or -1.
inline int TheoraCloseWriter(TheoraWriter& w) {
    int status = TheoraWritePages(w, true);
    ogg_stream_clear(&w.stream);
    th_encode_free(w.encoder);
    if (std::fclose(w.out) != 0) status = -1;
    return status;
}
