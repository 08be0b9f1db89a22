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
#include "platform/sdl/sdl_kit.h"

namespace {

constexpr int kMaxFonts = 64;
constexpr int kIndexBits = 8;
constexpr int kMaxGeneration = (1 << (31 - kIndexBits)) - 1;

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

struct FontKit {
    FontSlot slots[kMaxFonts];
    FaceFile faces[8];
    int faceCount = 0;
    char defaultFace[128] = "MS UI Gothic";
    int defaultType = 0x12;
    int defaultHandle = -1;
};

FontKit fonts;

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
    static std::string said;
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
    char face[256];
    SjisToUtf8(sjisFace, strlen(sjisFace), face, sizeof face);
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
    if (fonts.faceCount == 8) {
        for (int i = 1; i < 8; ++i) fonts.faces[i - 1] = fonts.faces[i];
        --fonts.faceCount;
    }
    fonts.faces[fonts.faceCount] = found;
    return &fonts.faces[fonts.faceCount++];
}

}  // namespace

TTF_Font* FindFont(int handle, bool* antiAliased) {
    if (handle <= 0) return nullptr;
    int index = (handle & ((1 << kIndexBits) - 1)) - 1;
    if (index < 0 || index >= kMaxFonts) return nullptr;
    const FontSlot& slot = fonts.slots[index];
    if (slot.font == nullptr || slot.generation != (handle >> kIndexBits)) return nullptr;
    if (antiAliased != nullptr) *antiAliased = slot.antiAliased;
    return slot.font;
}

int DefaultFont() {
    if (FindFont(fonts.defaultHandle, nullptr) != nullptr) return fonts.defaultHandle;
    fonts.defaultHandle =
        CreateFontToHandle(fonts.defaultFace, 16, 6, fonts.defaultType, -1, -1, 0, -1);
    return fonts.defaultHandle;
}

void FontsStop() {
    for (int i = 0; i < kMaxFonts; ++i) {
        if (fonts.slots[i].font != nullptr) TTF_CloseFont(fonts.slots[i].font);
        fonts.slots[i].font = nullptr;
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
    slot.generation = slot.generation % kMaxGeneration + 1;
    return (slot.generation << kIndexBits) | (index + 1);
}

int KitDeleteFont(int font) {
    if (FindFont(font, nullptr) == nullptr) return -1;
    int index = (font & ((1 << kIndexBits) - 1)) - 1;
    // Texts recorded in the font are rendered while it still exists.
    SdlFlushDraws();
    TextCacheForgetFont(font);
    TTF_CloseFont(fonts.slots[index].font);
    fonts.slots[index].font = nullptr;
    if (font == fonts.defaultHandle) fonts.defaultHandle = -1;
    return 0;
}

int KitSetDefaultFont(const char* face, int charSet) {
    (void)charSet;
    snprintf(fonts.defaultFace, sizeof fonts.defaultFace, "%s", face == nullptr ? "" : face);
    // The next text makes the default font anew.
    KitDeleteFont(fonts.defaultHandle);
    return 0;
}

int KitSetDefaultFontType(int fontType) {
    fonts.defaultType = fontType;
    KitDeleteFont(fonts.defaultHandle);
    return 0;
}
