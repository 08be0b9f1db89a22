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
