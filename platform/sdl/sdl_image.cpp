// sdl_image.cpp -- loading images into handles, cutting grids, sizes and
// release; the image table itself.
#include <SDL_image.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/common/media_head.h"
#include "platform/common/path_resolve.h"
#include "platform/common/regular_file.h"
#include "platform/kit.h"
#include "platform/sdl/sdl_draw_list.h"
#include "platform/sdl/sdl_handle.h"
#include "platform/sdl/sdl_images.h"
#include "platform/sdl/theora_movie.h"

namespace {

// The module's one record: the slots and textures of every image.
struct ImageKit {
    ImageSlot slots[kMaxImages];
    ImageTexture textures[kMaxImages];
    int nextSlot = 0;  // where the search for a free slot starts
    // The last picture version given out. It survives a restart of the kit,
    // like the draw list's picture it is compared with.
    int versions = 0;
    bool running = false;  // loads are refused while the kit is down
};

// Made on first use and never destroyed: a kit thread may still use it while
// the process exits. Inline: every draw of an image looks here first.
inline ImageKit& Kit() {
    static ImageKit* kit = new ImageKit();
    return *kit;
}

bool HasTransparentPixel(const SDL_Surface* surface) {
    for (int y = 0; y < surface->h; ++y) {
        const Uint32* row = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            if ((row[x] & 0xFF000000u) != 0xFF000000u) return true;
        }
    }
    return false;
}

SDL_Texture* OpaqueTwin(SDL_Renderer* renderer, SDL_Surface* surface) {
    for (int y = 0; y < surface->h; ++y) {
        Uint32* row =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) row[x] |= 0xFF000000u;
    }
    return SDL_CreateTextureFromSurface(renderer, surface);
}

// Frees a texture entry with its movie.
void ReleaseTexture(ImageTexture& texture) {
    // Draws recorded from the picture are carried out while it still exists.
    SdlFlushDraws();
    if (texture.texture != nullptr) SDL_DestroyTexture(texture.texture);
    if (texture.opaqueTwin != nullptr) SDL_DestroyTexture(texture.opaqueTwin);
    if (texture.movie != nullptr) SdlTheoraClose(texture.movie);
    texture = ImageTexture();
}

constexpr size_t kStreamBufferBytes = 64 * 1024;

// Decodes the image whose head was read from the open file fd, and closes it.
// A PNG or a BMP is decoded from memory holding just the bytes its head showed
// it takes: SDL_image's PNG reader ignores short reads, and the head found the
// chunks whole. Where a JPEG ends only its decoding finds, so it is read from
// the file as its reader goes. Either way nothing after the picture is read.
SDL_Surface* DecodeImage(int fd, const MediaHead& head) {
    std::vector<unsigned char> bytes;
    SDL_RWops* source = nullptr;
    if (head.format == MediaFormat::Jpeg) {
        FILE* stream = fdopen(fd, "rb");
        if (stream == nullptr) {
            close(fd);
            return nullptr;
        }
        // The reader asks for a few kilobytes at a time.
        setvbuf(stream, nullptr, _IOFBF, kStreamBufferBytes);
        source = SDL_RWFromFP(stream, SDL_TRUE);
        if (source == nullptr) std::fclose(stream);
    } else {
        bytes.resize(static_cast<size_t>(head.bytes));
        bool read = ReadFileAt(fd, 0, bytes.data(), bytes.size()) == 0;
        close(fd);
        if (read) source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    }
    if (source == nullptr) return nullptr;
    SDL_Surface* surface = nullptr;
    if (head.format == MediaFormat::Png) surface = IMG_LoadPNG_RW(source);
    if (head.format == MediaFormat::Jpeg) surface = IMG_LoadJPG_RW(source);
    if (head.format == MediaFormat::Bmp) surface = IMG_LoadBMP_RW(source);
    SDL_RWclose(source);
    return surface;
}

// Decodes a still image into a texture entry: its alpha channel where it has
// one (or a palette's transparent colour), else black as transparent.
int LoadStillTexture(int fd, const MediaHead& head) {
    SDL_Surface* loaded = DecodeImage(fd, head);
    if (loaded == nullptr) return -1;
    if (loaded->format->Amask == 0 && !SDL_HasColorKey(loaded)) {
        SDL_SetColorKey(loaded, SDL_TRUE, SDL_MapRGB(loaded->format, 0, 0, 0));
    }
    // The conversion turns the colour key into alpha.
    SDL_Surface* pixels = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (pixels == nullptr) return -1;
    int index = SdlFreeTexture();
    SDL_Renderer* renderer = SdlRenderer();
    SDL_Texture* texture = index < 0 ? nullptr : SDL_CreateTextureFromSurface(renderer, pixels);
    if (texture == nullptr) {
        SDL_FreeSurface(pixels);
        return -1;
    }
    ImageTexture& entry = Kit().textures[index];
    entry = ImageTexture();
    entry.texture = texture;
    entry.version = SdlNewPictureVersion();
    entry.width = pixels->w;
    entry.height = pixels->h;
    if (HasTransparentPixel(pixels)) entry.opaqueTwin = OpaqueTwin(renderer, pixels);
    SDL_FreeSurface(pixels);
    return index;
}

// A still image or a movie, as the file's head shows; anything else gives -1
// from its head alone.
int LoadTexture(const char* path) {
    if (!Kit().running || path == nullptr) return -1;
    std::string resolved;
    if (ResolvePath(path, resolved) != 0) return -1;
    long long size = 0;
    int fd = OpenRegularFile(resolved.c_str(), &size);
    if (fd < 0) return -1;
    const MediaHead head = ReadMediaHead(fd, size);
    if (head.width > 0) return LoadStillTexture(fd, head);
    close(fd);
    return head.format == MediaFormat::Ogg ? SdlLoadMovieTexture(resolved.c_str()) : -1;
}

// Takes a free slot on texture (adding one user); returns the handle or -1.
// The search starts after the slot taken last, so a released slot is taken
// again only once the others have been.
int AddImage(int texture, const SDL_Rect& cell) {
    ImageKit& kit = Kit();
    for (int n = 0; n < kMaxImages; ++n) {
        int index = (kit.nextSlot + n) % kMaxImages;
        ImageSlot& slot = kit.slots[index];
        if (slot.texture >= 0) continue;
        slot.texture = texture;
        slot.cell = cell;
        ++kit.textures[texture].users;
        kit.nextSlot = (index + 1) % kMaxImages;
        return SdlNewHandle(index, &slot.generation);
    }
    return -1;
}

void DropUser(int texture) {
    ImageTexture& entry = Kit().textures[texture];
    if (--entry.users <= 0) ReleaseTexture(entry);
}

}  // namespace

ImageSlot* SdlFindImage(int handle) {
    ImageKit& kit = Kit();
    int index = SdlHandleIndex(handle);
    if (index < 0 || index >= kMaxImages) return nullptr;
    // A stopped kit's slots are all free.
    ImageSlot& slot = kit.slots[index];
    if (slot.texture < 0 || slot.generation != SdlHandleGeneration(handle)) return nullptr;
    return &slot;
}

ImageTexture& SdlTexture(int index) { return Kit().textures[index]; }

int SdlFreeTexture() {
    ImageKit& kit = Kit();
    for (int i = 0; i < kMaxImages; ++i) {
        if (kit.textures[i].texture == nullptr) return i;
    }
    return -1;
}

int SdlNewPictureVersion() {
    int& versions = Kit().versions;
    // Wraps after 2^31 pictures, long after any draw of the old one is gone.
    versions = versions == 0x7FFFFFFF ? 1 : versions + 1;
    return versions;
}

int SdlImagesStart() {
    Kit().running = true;
    return 0;
}

void SdlImagesStop() {
    ImageKit& kit = Kit();
    if (!kit.running) return;
    for (ImageTexture& texture : kit.textures) ReleaseTexture(texture);
    // Handles start again as in a new process.
    for (ImageSlot& slot : kit.slots) slot = ImageSlot();
    kit.nextSlot = 0;
    kit.running = false;
}

int KitLoadImage(const char* path, int flags) {
    (void)flags;
    int texture = LoadTexture(path);
    if (texture < 0) return -1;
    ImageTexture& entry = Kit().textures[texture];
    int handle = AddImage(texture, SDL_Rect{0, 0, entry.width, entry.height});
    if (handle < 0) ReleaseTexture(entry);
    return handle;
}

int KitLoadImageGrid(const char* path, int count, int across, int down, int cellWidth,
                     int cellHeight, int* handles, int flags) {
    (void)flags;
    if (handles == nullptr || count <= 0) return -1;
    for (int i = 0; i < count; ++i) handles[i] = -1;
    if (across <= 0 || down <= 0 || count > across * down || cellWidth <= 0 || cellHeight <= 0) {
        return -1;
    }
    int texture = LoadTexture(path);
    if (texture < 0) return -1;
    ImageTexture& entry = Kit().textures[texture];
    // The whole grid must lie inside the picture, not only the cells asked
    // for: a grid that does not fit is the wrong picture, and nothing of it
    // is drawn.
    if (static_cast<long long>(across) * cellWidth > entry.width ||
        static_cast<long long>(down) * cellHeight > entry.height) {
        ReleaseTexture(entry);
        return -1;
    }
    for (int i = 0; i < count; ++i) {
        SDL_Rect cell = {(i % across) * cellWidth, (i / across) * cellHeight, cellWidth,
                         cellHeight};
        handles[i] = AddImage(texture, cell);
        if (handles[i] < 0) {
            for (int j = 0; j < i; ++j) KitDeleteImage(handles[j]);
            for (int j = 0; j < count; ++j) handles[j] = -1;
            if (entry.users == 0) ReleaseTexture(entry);
            return -1;
        }
    }
    return 0;
}

int KitImageSize(int image, int* width, int* height) {
    const ImageSlot* slot = SdlFindImage(image);
    if (slot == nullptr) return -1;
    if (width != nullptr) *width = slot->cell.w;
    if (height != nullptr) *height = slot->cell.h;
    return 0;
}

int KitDeleteImage(int image) {
    ImageSlot* slot = SdlFindImage(image);
    if (slot == nullptr) return -1;
    SdlFlushDraws();
    int texture = slot->texture;
    slot->texture = -1;
    DropUser(texture);
    return 0;
}
