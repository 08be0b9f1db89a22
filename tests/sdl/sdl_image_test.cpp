// sdl_image_test.cpp -- images on the SDL kit: transparency, colour key,
// grid cells, stretching, additive blending, failed loads and movies.
#include "tests/media_heads.h"
#include "tests/sdl/sdl_kit_fixture.h"

namespace {

using SdlImageTest = SdlKitTest;

// A white 16 x 16 square under each draw shows what the draw covered.
int DrawWhiteUnder(int x, int y) {
    // Loads a new white image on each call and draws it opaque, so a square lies under whatever
    // the test then draws at the same place.
    int white = KitLoadImage(Fixture("white.bmp").c_str(), 0);
    KitDrawImage(x, y, white, 0);
    return white;
}

TEST_F(SdlImageTest, AlphaChannelIsTransparencyOrIgnoredWhenOff) {
    // alpha.png: left half opaque red, right half fully transparent.
    int image = KitLoadImage(Fixture("alpha.png").c_str(), 0);
    ASSERT_GT(image, 0);
    DrawWhiteUnder(0, 0);
    DrawWhiteUnder(100, 0);
    // The image is drawn at 0 with transparency on and at 100 with it off, each over its own white
    // square.
    KitDrawImage(0, 0, image, 1);
    KitDrawImage(100, 0, image, 0);

    Rgb left = PixelAt(1, 1), seen = PixelAt(6, 1);
    EXPECT_EQ(left.r, 255);
    EXPECT_EQ(left.g, 0);
    EXPECT_EQ(seen.r, 255);  // the white beneath shows through
    EXPECT_EQ(seen.g, 255);
    EXPECT_EQ(seen.b, 255);
    // With transparency off the transparent half's own pixels replace the white: the pixel is no
    // longer white and its green is 0.
    Rgb covered = PixelAt(106, 1);
    EXPECT_NE(SdlTestPixel(106, 1), 0xFFFFFF) << "an opaque draw replaces what lies beneath";
    EXPECT_EQ(covered.g, 0);
    EXPECT_EQ(PixelAt(101, 1).r, 255);
}

TEST_F(SdlImageTest, BlackIsTransparentInAnImageWithoutAlpha) {
    // keyed.bmp: left half black, right half green, no alpha channel.
    int image = KitLoadImage(Fixture("keyed.bmp").c_str(), 0);
    ASSERT_GT(image, 0);
    DrawWhiteUnder(0, 0);
    DrawWhiteUnder(100, 0);
    KitDrawImage(0, 0, image, 1);
    KitDrawImage(100, 0, image, 0);
    // With transparency on the black half is see-through, so white shows at (1, 1); with it off
    // the black is drawn at (101, 1).
    EXPECT_EQ(SdlTestPixel(1, 1), 0xFFFFFF);
    EXPECT_EQ(SdlTestPixel(6, 1), 0x00FF00);
    EXPECT_EQ(SdlTestPixel(101, 1), 0x000000);
    EXPECT_EQ(SdlTestPixel(106, 1), 0x00FF00);
}

TEST_F(SdlImageTest, GridCellsAreCutLeftToRightThenTopToBottom) {
    // grid.png: 8 x 8 cells red, green / blue, yellow.
    int cells[4];
    // Four 8 x 8 cells, two across and two down; each cell i is drawn at x = 20 i and checked at
    // two corners and one pixel past its right edge.
    ASSERT_EQ(KitLoadImageGrid(Fixture("grid.png").c_str(), 4, 2, 2, 8, 8, cells, 0), 0);
    int width = 0, height = 0;
    ASSERT_EQ(KitImageSize(cells[3], &width, &height), 0);
    EXPECT_EQ(width, 8);
    EXPECT_EQ(height, 8);
    const int expected[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00};
    for (int i = 0; i < 4; ++i) {
        KitDrawImage(20 * i, 50, cells[i], 0);
        EXPECT_EQ(SdlTestPixel(20 * i, 50), expected[i]) << "cell " << i;
        EXPECT_EQ(SdlTestPixel(20 * i + 7, 57), expected[i]) << "cell " << i;
        EXPECT_EQ(SdlTestPixel(20 * i + 8, 50), 0) << "cell " << i << " is only 8 wide";
    }
    // A cell outlives the release of its neighbours.
    KitDeleteImage(cells[0]);
    KitDeleteImage(cells[1]);
    KitDeleteImage(cells[2]);
    KitDrawImage(300, 300, cells[3], 0);
    EXPECT_EQ(SdlTestPixel(300, 300), 0xFFFF00);
}

// Five cells need more than the 2 x 2 grid holds, and two cells 9 wide need 18 pixels of a
// 16-pixel-wide image; either way every handle is set to -1.
TEST_F(SdlImageTest, GridThatDoesNotFitFailsWithEveryHandleMinusOne) {
    int cells[5] = {7, 7, 7, 7, 7};
    EXPECT_EQ(KitLoadImageGrid(Fixture("grid.png").c_str(), 5, 2, 2, 8, 8, cells, 0), -1);
    for (int cell : cells) EXPECT_EQ(cell, -1);
    int big[2] = {7, 7};
    EXPECT_EQ(KitLoadImageGrid(Fixture("grid.png").c_str(), 2, 2, 1, 9, 8, big, 0), -1);
    EXPECT_EQ(big[0], -1);
    EXPECT_EQ(big[1], -1);
}

TEST_F(SdlImageTest, StretchedDrawFillsTheRectangleExactly) {
    int white = KitLoadImage(Fixture("white.bmp").c_str(), 0);
    // The right and bottom edges are exclusive, so the draw covers x 100 to 199 and y 100 to 149,
    // which is 100 x 50 pixels.
    KitDrawImageStretched(100, 100, 200, 150, white, 0);
    EXPECT_EQ(SdlTestPixel(100, 100), 0xFFFFFF);
    EXPECT_EQ(SdlTestPixel(199, 149), 0xFFFFFF);
    EXPECT_EQ(SdlTestPixel(200, 120), 0);
    EXPECT_EQ(SdlTestPixel(150, 150), 0);
    EXPECT_EQ(SdlTestPixel(99, 120), 0);
    EXPECT_EQ(SdlTestCountPixels(0, 0, 640, 480, 255), 100 * 50);
}

TEST_F(SdlImageTest, AdditiveBlendAddsColoursTimesStrength) {
    struct Case {
        int strength;
        int r, g, b;  // base (64, 32, 16) plus grey 100 x strength / 255
    };
    // For strength 128 the grey adds 100 x 128 / 255, about 50, giving (114, 82, 66); strength 0
    // leaves the base as it was.
    const Case cases[] = {{255, 164, 132, 116}, {128, 114, 82, 66}, {0, 64, 32, 16}};
    int base = KitLoadImage(Fixture("base.png").c_str(), 0);
    int grey = KitLoadImage(Fixture("grey.png").c_str(), 0);
    int x = 0;
    for (const Case& c : cases) {
        KitSetBlendMode(KitBlendNone, 0);
        KitDrawImage(x, 0, base, 0);
        KitSetBlendMode(KitBlendAdd, c.strength);
        KitDrawImage(x, 0, grey, 0);
        Rgb p = PixelAt(x + 4, 4);
        EXPECT_NEAR(p.r, c.r, 2) << "strength " << c.strength;
        EXPECT_NEAR(p.g, c.g, 2) << "strength " << c.strength;
        EXPECT_NEAR(p.b, c.b, 2) << "strength " << c.strength;
        x += 20;
    }
    // Returning to no blending keeps the additive mode from reaching later draws.
    KitSetBlendMode(KitBlendNone, 0);
}

TEST_F(SdlImageTest, AdditiveBlendWithTransparencyOffIgnoresAlpha) {
    // half_red.png: red at half alpha.
    int image = KitLoadImage(Fixture("half_red.png").c_str(), 0);
    // With transparency off the half alpha is ignored and the full red, 255, is added; with it on
    // about half, 127, is added.
    KitSetBlendMode(KitBlendAdd, 255);
    KitDrawImage(0, 0, image, 0);
    KitDrawImage(10, 0, image, 1);
    KitSetBlendMode(KitBlendNone, 0);
    EXPECT_EQ(PixelAt(1, 1).r, 255);
    EXPECT_NEAR(PixelAt(11, 1).r, 127, 2);
}

TEST_F(SdlImageTest, FilesThatAreNoImageGiveMinusOneAndDrawNothing) {
    // A missing file, a non-image, a damaged image and a sound file all fail, as image and as grid
    // alike.
    const char* files[] = {"missing.png", "not_image.png", "damaged.png", "key_tick.ogg"};
    for (const char* name : files) {
        int image = KitLoadImage(Fixture(name).c_str(), 0);
        EXPECT_EQ(image, -1) << name;
        EXPECT_EQ(KitDrawImage(0, 0, image, 1), -1);
        int cells[2] = {0, 0};
        EXPECT_EQ(KitLoadImageGrid(Fixture(name).c_str(), 2, 2, 1, 1, 1, cells, 0), -1) << name;
    }
    // A null path, a size query on -1 and draws of handles 0 and -1 all fail; the query leaves
    // width at 5, and no pixel changes.
    EXPECT_EQ(KitLoadImage(nullptr, 0), -1);
    int width = 5;
    EXPECT_EQ(KitImageSize(-1, &width, nullptr), -1);
    EXPECT_EQ(width, 5);
    KitDrawImage(0, 0, 0, 0);
    KitDrawImageStretched(0, 0, 640, 480, -1, 0);
    EXPECT_EQ(SdlTestCountPixels(0, 0, 640, 480, 1), 0);
}

// A released handle cannot be released twice, and the next load hands out a different number, so
// the old handle goes on naming nothing.
TEST_F(SdlImageTest, ReleasedHandleNamesNothingEvenWhenItsSlotIsReused) {
    int first = KitLoadImage(Fixture("white.bmp").c_str(), 0);
    ASSERT_EQ(KitDeleteImage(first), 0);
    EXPECT_EQ(KitDeleteImage(first), -1);
    int second = KitLoadImage(Fixture("keyed.bmp").c_str(), 0);
    EXPECT_NE(second, first);
    EXPECT_EQ(KitImageSize(first, nullptr, nullptr), -1);
    KitDrawImage(0, 0, first, 0);
    EXPECT_EQ(SdlTestCountPixels(0, 0, 640, 480, 1), 0);
}

TEST_F(SdlImageTest, DrawsPartlyOffScreenAreClippedAndWhollyOffScreenDropped) {
    int white = KitLoadImage(Fixture("white.bmp").c_str(), 0);
    // The 16 x 16 square at (-8, -8) and at (632, 472) each shows an 8 x 8 corner of 64 pixels.
    // The other three draws lie wholly outside and draw nothing, yet every call returns 0.
    EXPECT_EQ(KitDrawImage(-8, -8, white, 0), 0);
    EXPECT_EQ(KitDrawImage(632, 472, white, 0), 0);
    EXPECT_EQ(KitDrawImage(-16, 100, white, 0), 0);
    EXPECT_EQ(KitDrawImage(640, 100, white, 0), 0);
    EXPECT_EQ(KitDrawImage(100, -100000, white, 0), 0);
    EXPECT_EQ(SdlTestCountPixels(0, 0, 640, 480, 255), 2 * 64);
}

// The test movie's upper half is a grey that gets lighter every frame, at
// 10 frames per second.
int MovieGrey() { return PixelAt(20, 10).g; }

TEST_F(SdlImageTest, MovieShowsALaterFrameOnceTimeHasPassed) {
    int movie = KitLoadImage(Fixture("movie_420.ogv").c_str(), 0);
    ASSERT_GT(movie, 0);
    int width = 0, height = 0;
    ASSERT_EQ(KitImageSize(movie, &width, &height), 0);
    EXPECT_GT(width, 0);
    EXPECT_GT(height, 0);
    // The movie is drawn shrunk to 64 x 48, and its grey is read after each wait and present.
    KitDrawImageStretched(0, 0, 64, 48, movie, 0);
    int first = MovieGrey();
    // Not started: time does not move it.
    KitWait(300);
    KitPresent();
    KitDrawImageStretched(0, 0, 64, 48, movie, 0);
    EXPECT_EQ(MovieGrey(), first);

    // At 10 frames per second, 350 ms is about three frames, enough to lighten the grey by more
    // than 20.
    KitPlayMovieImage(movie, 1, 0);
    KitWait(350);
    KitPresent();
    KitDrawImageStretched(0, 0, 64, 48, movie, 0);
    int later = MovieGrey();
    EXPECT_GT(later, first + 20);
    // Long after its end the last frame stays.
    KitWait(1200);
    KitPresent();
    KitDrawImageStretched(0, 0, 64, 48, movie, 0);
    EXPECT_GT(MovieGrey(), later);
    EXPECT_EQ(KitDeleteImage(movie), 0);
}

TEST_F(SdlImageTest, StillImageIgnoresPlay) {
    int white = KitLoadImage(Fixture("white.bmp").c_str(), 0);
    EXPECT_EQ(KitPlayMovieImage(white, 1, 0), 0);
    KitDrawImage(0, 0, white, 0);
    EXPECT_EQ(SdlTestPixel(0, 0), 0xFFFFFF);
    EXPECT_EQ(KitPlayMovieImage(-1, 1, 0), -1);
}

// Runs each HeadCase through ExpectLoadedByItsHead on a running SDL kit.
struct SdlMediaHeadTest : SdlKitTest, ::testing::WithParamInterface<HeadCase> {};

TEST_P(SdlMediaHeadTest, LoadsAsWhatItIsFromItsHead) { ExpectLoadedByItsHead(GetParam()); }

std::string MovieBytes() { return ReadBytes(Fixture("movie_420.ogv")); }

// The movie reader looks some way past a page for the next before it takes
// the file as ended, never through a hole of gigabytes.
constexpr long long kMovieHole = 20LL << 30;
constexpr long long kMovieMostRead = 64 * kMiB;

// A lone first page followed by the hole gives no image, while the whole movie followed by it
// loads at 64 x 48.
const HeadCase movieHeadCases[] = {
    {"OggPageThenHole", "page.ogv", [] { return FirstOggPage(MovieBytes()); }, kMovieHole, -1, -1,
     kMovieMostRead},
    {"MovieThenHole", "movie.ogv", MovieBytes, kMovieHole, 64, 48, kMovieMostRead},
};

// Image cases come from imageHeadCases and movie cases from the list above, with HeadCaseName
// naming each test.
INSTANTIATE_TEST_SUITE_P(Images, SdlMediaHeadTest, ::testing::ValuesIn(imageHeadCases),
                         HeadCaseName);
INSTANTIATE_TEST_SUITE_P(Movies, SdlMediaHeadTest, ::testing::ValuesIn(movieHeadCases),
                         HeadCaseName);

// Without the kit fixture the kit is not started, so both the load and the draw return -1.
TEST(SdlImageNoKit, LoadsFailBeforeTheKitRuns) {
    EXPECT_EQ(KitLoadImage(Fixture("white.bmp").c_str(), 0), -1);
    EXPECT_EQ(KitDrawImage(0, 0, 1, 0), -1);
}

}  // namespace
