// media_probe.h -- reads just enough of an image, movie or sound file to know
// that it is one and how large it is, for the scripted kit.
#pragma once

#include <string>

enum class MediaKind { None, Image, Movie, Sound };

struct MediaInfo {
    MediaKind kind = MediaKind::None;
    int width = 0, height = 0;  // images and movies
};

// Probes the file at path (a resolved path): PNG, JPEG, BMP, Ogg Theora, WAV,
// Ogg Vorbis. kind None for anything else, damaged files included.
MediaInfo ProbeMedia(const std::string& path);
