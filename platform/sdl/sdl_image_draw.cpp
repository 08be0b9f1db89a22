// sdl_image_draw.cpp -- drawing image handles, plain and stretched, under the
// blend mode in force.
#include "platform/kit.h"
#include "platform/sdl/sdl_draw_list.h"
#include "platform/sdl/sdl_images.h"

namespace {

// Records the draw of a cell into the rectangle; a movie brings its picture
// up to date first, so that a new frame makes a new draw.
int RecordCell(int image, const ImageSlot& slot, int x, int y, int width, int height,
               int transparent) {
    ImageTexture& entry = SdlTexture(slot.texture);
    if (entry.movie != nullptr) SdlRefreshMovie(entry);
    SdlRecordImage(image, x, y, width, height, transparent, entry.version);
    return 0;
}

}  // namespace

void SdlRenderImageCall(const DrawCall& call) {
    const ImageSlot* slot = SdlFindImage(call.handle);
    if (slot == nullptr) return;
    const ImageTexture& entry = SdlTexture(slot->texture);
    // Transparency off ignores the alpha channel; an additive draw can only
    // do so from a copy whose alpha is full.
    bool opaque = call.transparent == 0;
    SDL_Texture* texture = entry.texture;
    if (opaque && call.blendMode == KitBlendAdd && entry.opaqueTwin != nullptr) {
        texture = entry.opaqueTwin;
    }
    SdlApplyBlend(texture, opaque, call.blendMode, call.blendStrength);
    SDL_Rect target = {call.x, call.y, call.width, call.height};
    SDL_RenderCopy(SdlRenderer(), texture, &slot->cell, &target);
}

int KitDrawImage(int x, int y, int image, int transparent) {
    const ImageSlot* slot = SdlFindImage(image);
    if (slot == nullptr) return -1;
    // The play hands over tens of thousands of notes a frame that lie above
    // or below the screen: they stop here.
    if (SdlOffScreen(x, y, slot->cell.w, slot->cell.h)) return 0;
    return RecordCell(image, *slot, x, y, slot->cell.w, slot->cell.h, transparent);
}

int KitDrawImageStretched(int left, int top, int right, int bottom, int image, int transparent) {
    const ImageSlot* slot = SdlFindImage(image);
    if (slot == nullptr) return -1;
    int width = right - left, height = bottom - top;
    if (width <= 0 || height <= 0 || SdlOffScreen(left, top, width, height)) return 0;
    return RecordCell(image, *slot, left, top, width, height, transparent);
}
