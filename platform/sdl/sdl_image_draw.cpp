// sdl_image_draw.cpp -- drawing image handles, plain and stretched, under the
// blend mode in force.
#include "platform/kit.h"
#include "platform/sdl/sdl_images.h"

namespace {

int DrawCell(const ImageSlot& slot, const SDL_Rect& target, int transparent) {
    ImageTexture& entry = Images()->textures[slot.texture];
    if (entry.movie != nullptr) RefreshMovie(entry);
    // Transparency off ignores the alpha channel; an additive draw can only
    // do so from a copy whose alpha is full.
    bool opaque = transparent == 0;
    SDL_Texture* texture = entry.texture;
    if (opaque && SdlAdditive() && entry.opaqueTwin != nullptr) texture = entry.opaqueTwin;
    SdlApplyBlend(texture, opaque);
    return SDL_RenderCopy(SdlRenderer(), texture, &slot.cell, &target) == 0 ? 0 : -1;
}

}  // namespace

int KitDrawImage(int x, int y, int image, int transparent) {
    const ImageSlot* slot = FindImage(image);
    if (slot == nullptr) return -1;
    // The play hands over tens of thousands of notes a frame that lie above
    // or below the screen: they stop here.
    if (SdlOffScreen(x, y, slot->cell.w, slot->cell.h)) return 0;
    return DrawCell(*slot, SDL_Rect{x, y, slot->cell.w, slot->cell.h}, transparent);
}

int KitDrawImageStretched(int left, int top, int right, int bottom, int image, int transparent) {
    const ImageSlot* slot = FindImage(image);
    if (slot == nullptr) return -1;
    int width = right - left, height = bottom - top;
    if (width <= 0 || height <= 0 || SdlOffScreen(left, top, width, height)) return 0;
    return DrawCell(*slot, SDL_Rect{left, top, width, height}, transparent);
}
