// sdl_text.cpp -- drawing Shift-JIS texts in a font, through a bounded cache
// of rendered texts so a text drawn every frame is rasterised once.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/kit.h"
#include "platform/sdl/sdl_draw_list.h"
#include "platform/sdl/sdl_fonts.h"
#include "platform/sdl/sdl_kit.h"

namespace {

constexpr int kCacheSize = 256;

struct CachedText {
    SDL_Texture* texture = nullptr;  // null: a text that renders to nothing
    int width = 0, height = 0;
    int font = 0;
    int colour = 0;
    unsigned hash = 0;
    std::string bytes;
    unsigned lastUse = 0;
    bool used = false;
};

// The module's one record: the cache of rendered texts.
struct TextKit {
    CachedText entries[kCacheSize];
    unsigned uses = 0;
};

// Made on first use and never destroyed: a kit thread may still use it while
// the process exits.
TextKit& Kit() {
    static TextKit* kit = new TextKit();
    return *kit;
}

unsigned Hash(const char* text, size_t length) {
    unsigned hash = 2166136261u;
    for (size_t i = 0; i < length; ++i) {
        hash = (hash ^ static_cast<unsigned char>(text[i])) * 16777619u;
    }
    return hash;
}

void Forget(CachedText& entry) {
    if (entry.texture != nullptr) SDL_DestroyTexture(entry.texture);
    entry.texture = nullptr;
    entry.used = false;
}

void Render(CachedText& entry, TTF_Font* font, bool antiAliased) {
    char utf8[4096];
    size_t length = SdlSjisToUtf8(entry.bytes.data(), entry.bytes.size(), utf8, sizeof utf8);
    entry.texture = nullptr;
    if (length == 0) return;
    SDL_Color colour = {static_cast<Uint8>(entry.colour >> 16),
                        static_cast<Uint8>(entry.colour >> 8), static_cast<Uint8>(entry.colour),
                        255};
    SDL_Surface* surface = antiAliased ? TTF_RenderUTF8_Blended(font, utf8, colour)
                                       : TTF_RenderUTF8_Solid(font, utf8, colour);
    if (surface == nullptr) return;
    entry.texture = SDL_CreateTextureFromSurface(SdlRenderer(), surface);
    entry.width = surface->w;
    entry.height = surface->h;
    SDL_FreeSurface(surface);
}

// The rendered text, from the cache or rendered now in place of the entry
// used least lately.
CachedText* Lookup(int fontHandle, int colour, const char* text, size_t length) {
    bool antiAliased = false;
    TTF_Font* font = SdlFindFont(fontHandle, &antiAliased);
    if (font == nullptr) return nullptr;
    TextKit& cache = Kit();
    unsigned hash = Hash(text, length);
    CachedText* oldest = &cache.entries[0];
    for (CachedText& entry : cache.entries) {
        if (entry.used && entry.hash == hash && entry.font == fontHandle &&
            entry.colour == colour && entry.bytes.size() == length &&
            memcmp(entry.bytes.data(), text, length) == 0) {
            entry.lastUse = ++cache.uses;
            return &entry;
        }
        if (!entry.used || (oldest->used && entry.lastUse < oldest->lastUse)) oldest = &entry;
    }
    Forget(*oldest);
    oldest->font = fontHandle;
    oldest->colour = colour;
    oldest->hash = hash;
    oldest->bytes.assign(text, length);
    oldest->used = true;
    oldest->lastUse = ++cache.uses;
    Render(*oldest, font, antiAliased);
    return oldest;
}

// Records the text; it is rendered (or found in the cache) when the pass is
// carried out.
int DrawBytes(int x, int y, const char* text, int colour, int font) {
    if (SdlRenderer() == nullptr || text == nullptr || SdlFindFont(font, nullptr) == nullptr) {
        return -1;
    }
    SdlRecordText(font, x, y, colour & 0xFFFFFF, text, static_cast<int>(strlen(text)));
    return 0;
}

}  // namespace

void SdlRenderTextCall(const DrawCall& call, const char* text) {
    CachedText* entry = Lookup(call.handle, call.colour, text, call.textSize);
    if (entry == nullptr || entry->texture == nullptr ||
        SdlOffScreen(call.x, call.y, entry->width, entry->height)) {
        return;
    }
    SdlApplyBlend(entry->texture, false, call.blendMode, call.blendStrength);
    SDL_Rect target = {call.x, call.y, entry->width, entry->height};
    SDL_RenderCopy(SdlRenderer(), entry->texture, nullptr, &target);
}

void SdlTextCacheStop() {
    TextKit& cache = Kit();
    for (CachedText& entry : cache.entries) {
        Forget(entry);
        entry = CachedText();
    }
    cache.uses = 0;
}

void SdlTextCacheForgetFont(int font) {
    for (CachedText& entry : Kit().entries) {
        if (entry.used && entry.font == font) Forget(entry);
    }
}

int KitDrawText(int x, int y, int colour, const char* format, ...) {
    if (format == nullptr) return -1;
    char text[2048];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return DrawBytes(x, y, text, colour, SdlDefaultFont());
}

int KitDrawTextWithFont(int x, int y, const char* text, int colour, int font, int edgeColour,
                        int vertical) {
    (void)edgeColour;
    (void)vertical;
    return DrawBytes(x, y, text, colour, font);
}
