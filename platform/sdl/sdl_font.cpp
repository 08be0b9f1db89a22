// sdl_font.cpp -- font handles on SDL_ttf, faces found through fontconfig,
// and the default font.
#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/common/regular_file.h"
#include "platform/kit.h"
#include "platform/sdl/sdl_draw_list.h"
#include "platform/sdl/sdl_fonts.h"
#include "platform/sdl/sdl_handle.h"
#include "platform/sdl/sdl_kit.h"

namespace {

// Font handles alive at once, the default font included.
constexpr int kMaxFonts = 64;
// Faces looked up lately: a handful serve the whole game.
constexpr int kMaxFaces = 8;

struct FontSlot {
    TTF_Font* font = nullptr;
    int generation = 0;
    bool antiAliased = false;
};

// A face name and the file fontconfig found for it.
struct FaceFile {
    std::string face;
    std::string family;  // of the file: another one where the face is missing
    std::string path;
    int index = 0;
};

// The module's one record. Stopping the kit closes the fonts; the faces
// found, the default face and type and the slots' generations stay.
struct FontKit {
    FontSlot slots[kMaxFonts];
    FaceFile faces[kMaxFaces];
    int faceCount = 0;
    char defaultFace[128] = "MS UI Gothic";
    int defaultType = 0x12;
    int defaultHandle = -1;
    std::string saidMissing;  // the face last said to be missing
};

// Made on first use and never destroyed: a kit thread may still use it while
// the process exits.
FontKit& Kit() {
    static FontKit* kit = new FontKit();
    return *kit;
}

bool IsAntiAliased(int fontType) { return (fontType & 0xF0) != 0; }

// The best file fontconfig has for the pattern (which it takes over); with
// family given, only one of that family; with lang given, only one that has
// that language's glyphs (fontconfig offers its best match even without).
bool MatchFace(FcPattern* pattern, const char* family, const char* lang, FaceFile& found) {
    if (pattern == nullptr) return false;
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr) return false;
    bool ok = family == nullptr;
    FcChar8* name = nullptr;
    for (int i = 0; !ok && FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (strcasecmp(reinterpret_cast<const char*>(name), family) == 0) ok = true;
    }
    FcLangSet* langs = nullptr;
    if (ok && lang != nullptr &&
        (FcPatternGetLangSet(match, FC_LANG, 0, &langs) != FcResultMatch ||
         FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>(lang)) == FcLangDifferentLang)) {
        ok = false;
    }
    FcChar8* file = nullptr;
    if (ok && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        found.path = reinterpret_cast<const char*>(file);
        if (FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch) {
            found.family = reinterpret_cast<const char*>(name);
        }
        int index = 0;
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        found.index = index;
    } else {
        ok = false;
    }
    FcPatternDestroy(match);
    return ok;
}

FcPattern* FamilyPattern(const char* family) {
    FcPattern* pattern = FcPatternCreate();
    if (pattern != nullptr) {
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    }
    return pattern;
}

// A missing face is worth one line on standard error: without it nothing
// would tell why the texts look other than asked, or are not there at all.
void SayFaceMissing(const std::string& face, const std::string& instead) {
    std::string& said = Kit().saidMissing;
    if (said == face) return;
    said = face;
    if (instead.empty()) {
        fprintf(stderr, "vindaro: no font face \"%s\" and no other face found: no text is drawn\n",
                face.c_str());
    } else {
        fprintf(stderr, "vindaro: no font face \"%s\": texts are drawn in \"%s\"\n", face.c_str(),
                instead.c_str());
    }
}

// The file of a face; where the face is missing (the Windows faces the game
// names), a Japanese Gothic face takes its place so every text still shows.
const FaceFile* FindFace(const char* sjisFace) {
    FontKit& fonts = Kit();
    char face[256];
    SdlSjisToUtf8(sjisFace, strlen(sjisFace), face, sizeof face);
    for (int i = 0; i < fonts.faceCount; ++i) {
        if (fonts.faces[i].face == face) return &fonts.faces[i];
    }
    FaceFile found;
    found.face = face;
    if (!MatchFace(FamilyPattern(face), face, nullptr, found)) {
        // Any face with Japanese glyphs, else any face at all.
        if (!MatchFace(FamilyPattern("IPAGothic"), "IPAGothic", nullptr, found) &&
            !MatchFace(FcNameParse(reinterpret_cast<const FcChar8*>(":lang=ja")), nullptr, "ja",
                       found) &&
            !MatchFace(FamilyPattern(face), nullptr, nullptr, found)) {
            SayFaceMissing(face, "");
            return nullptr;
        }
        SayFaceMissing(face, found.family.empty() ? found.path : found.family);
    }
    // Forget the oldest face once the little table is full.
    if (fonts.faceCount == kMaxFaces) {
        for (int i = 1; i < kMaxFaces; ++i) fonts.faces[i - 1] = fonts.faces[i];
        --fonts.faceCount;
    }
    fonts.faces[fonts.faceCount] = found;
    return &fonts.faces[fonts.faceCount++];
}

// The live slot that handle names, or null.
FontSlot* FindSlot(int handle) {
    int index = SdlHandleIndex(handle);
    if (index < 0 || index >= kMaxFonts) return nullptr;
    FontSlot& slot = Kit().slots[index];
    if (slot.font == nullptr || slot.generation != SdlHandleGeneration(handle)) return nullptr;
    return &slot;
}

}  // namespace

TTF_Font* SdlFindFont(int handle, bool* antiAliased) {
    const FontSlot* slot = FindSlot(handle);
    if (slot == nullptr) return nullptr;
    if (antiAliased != nullptr) *antiAliased = slot->antiAliased;
    return slot->font;
}

int SdlDefaultFont() {
    FontKit& fonts = Kit();
    if (FindSlot(fonts.defaultHandle) != nullptr) return fonts.defaultHandle;
    fonts.defaultHandle =
        CreateFontToHandle(fonts.defaultFace, 16, 6, fonts.defaultType, -1, -1, 0, -1);
    return fonts.defaultHandle;
}

void SdlFontsStop() {
    FontKit& fonts = Kit();
    for (FontSlot& slot : fonts.slots) {
        if (slot.font != nullptr) TTF_CloseFont(slot.font);
        slot.font = nullptr;
    }
    fonts.defaultHandle = -1;
}

int CreateFontToHandle(const char* face, int size, int thickness, int fontType, int charSet,
                       int edgeSize, int italic, int handle) {
    // Thickness, character set and edge size keep the face's own look; every
    // handle asked for is a new one.
    (void)thickness;
    (void)charSet;
    (void)edgeSize;
    (void)handle;
    if (!SdlRunning() || TTF_WasInit() == 0) return -1;
    if (face == nullptr) face = "";
    if (size <= 0) size = 16;
    if (size > 256) size = 256;
    FontKit& fonts = Kit();
    int index = 0;
    while (index < kMaxFonts && fonts.slots[index].font != nullptr) ++index;
    if (index == kMaxFonts) return -1;
    const FaceFile* file = FindFace(face);
    if (file == nullptr) return -1;
    FILE* stream = OpenRegularStream(file->path.c_str());
    SDL_RWops* source = stream != nullptr ? SDL_RWFromFP(stream, SDL_TRUE) : nullptr;
    if (source == nullptr) {
        if (stream != nullptr) fclose(stream);
        return -1;
    }
    // Closes the source also when it fails.
    TTF_Font* font = TTF_OpenFontIndexRW(source, 1, size, file->index);
    if (font == nullptr) return -1;
    if (italic != 0) TTF_SetFontStyle(font, TTF_STYLE_ITALIC);
    FontSlot& slot = fonts.slots[index];
    slot.font = font;
    slot.antiAliased = IsAntiAliased(fontType);
    return SdlNewHandle(index, &slot.generation);
}

int KitDeleteFont(int font) {
    FontSlot* slot = FindSlot(font);
    if (slot == nullptr) return -1;
    // Texts recorded in the font are rendered while it still exists.
    SdlFlushDraws();
    SdlTextCacheForgetFont(font);
    TTF_CloseFont(slot->font);
    slot->font = nullptr;
    int& defaultHandle = Kit().defaultHandle;
    if (font == defaultHandle) defaultHandle = -1;
    return 0;
}

int KitSetDefaultFont(const char* face, int charSet) {
    (void)charSet;
    FontKit& fonts = Kit();
    snprintf(fonts.defaultFace, sizeof fonts.defaultFace, "%s", face == nullptr ? "" : face);
    // The next text makes the default font anew.
    KitDeleteFont(fonts.defaultHandle);
    return 0;
}

int KitSetDefaultFontType(int fontType) {
    FontKit& fonts = Kit();
    fonts.defaultType = fontType;
    KitDeleteFont(fonts.defaultHandle);
    return 0;
}
