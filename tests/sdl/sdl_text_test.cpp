// sdl_text_test.cpp -- texts on the SDL kit: where they land, their colour,
// Japanese text, fonts and the release of fonts.
#include "tests/sdl/sdl_kit_fixture.h"

namespace {

// Before each test the default font type and face are set, so every text below is drawn in that
// face; a later comment relies on its 16-pixel height.
struct SdlTextTest : SdlKitTest {
    void SetUp() override {
        SdlKitTest::SetUp();
        KitSetDefaultFontType(0x12);
        KitSetDefaultFont("MS UI Gothic", -1);
    }
};

TEST_F(SdlTextTest, WhiteTextLandsWhereItWasDrawn) {
    ASSERT_EQ(KitDrawText(200, 300, KitColor(255, 255, 255), "SCORE %d", 1234), 0);
    // Counts the pixels in a 120 by 20 box at the text's place that are at least as bright as the
    // last argument.
    int inside = SdlTestCountPixels(200, 300, 120, 20, 250);
    EXPECT_GT(inside, 30) << "white glyph pixels at the text's place";
    // At level 1 any lit pixel counts, so the whole window's count minus the box's count is zero
    // only if nothing landed outside the box.
    EXPECT_EQ(SdlTestCountPixels(0, 0, 640, 480, 1) - SdlTestCountPixels(200, 300, 120, 20, 1), 0)
        << "nothing drawn outside the text's box";
    // The default font is 16 pixels: nothing reaches 20 rows down.
    EXPECT_EQ(SdlTestCountPixels(200, 320, 120, 10, 1), 0);
}

TEST_F(SdlTextTest, TextTakesItsColour) {
    KitDrawText(10, 10, KitColor(255, 0, 0), "RRRRRRRR");
    int red = 0, other = 0;
    for (int y = 10; y < 30; ++y) {
        for (int x = 10; x < 110; ++x) {
            // Red counts pixels with r above 200; any green or blue at all counts as other, so
            // even the glyph edges on black must stay pure red.
            Rgb p = PixelAt(x, y);
            if (p.r > 200) ++red;
            if (p.g > 0 || p.b > 0) ++other;
        }
    }
    EXPECT_GT(red, 20);
    EXPECT_EQ(other, 0);
}

TEST_F(SdlTextTest, JapaneseTextIsDrawnInAJapaneseFace) {
    // Shift-JIS at run time. A face without Japanese glyphs draws the same
    // box for every character, so single characters would look alike.
    const char* characters[] = {"ロ", "完", "選", "曲"};
    // Each character's lit count in its own 30 by 20 box; the final check fails only when all four
    // counts are equal.
    int counts[4];
    for (int i = 0; i < 4; ++i) {
        KitDrawText(10 + 40 * i, 100, KitColor(255, 255, 255), "%s", characters[i]);
        counts[i] = SdlTestCountPixels(10 + 40 * i, 100, 30, 20, 128);
        EXPECT_GT(counts[i], 10) << i;
    }
    EXPECT_FALSE(counts[0] == counts[1] && counts[1] == counts[2] && counts[2] == counts[3]);
}

TEST_F(SdlTextTest, FontHandleDrawsAtItsSizeUntilDeleted) {
    int font = CreateFontToHandle("MS UI Gothic", 30, -1, 0x22, -1, -1, 0, -1);
    ASSERT_GT(font, 0);
    // From y 50, a 16-pixel font ends near row 66, so lit pixels in rows 68 to 79 show the
    // 30-pixel size.
    ASSERT_EQ(KitDrawTextWithFont(10, 50, "%d%%", KitColor(255, 255, 255), font, 0, 0), 0);
    // Drawn unformatted, 30 pixels high: taller than the default font.
    EXPECT_GT(SdlTestCountPixels(10, 68, 100, 12, 128), 0);
    EXPECT_EQ(KitDeleteFont(font), 0);
    KitClearScreen();
    // The screen was cleared just before, so a zero count over the whole window shows the deleted
    // handle drew nothing; deleting it again also gives -1.
    EXPECT_EQ(KitDrawTextWithFont(10, 50, "gone", KitColor(255, 255, 255), font, 0, 0), -1);
    EXPECT_EQ(SdlTestCountPixels(0, 0, 640, 480, 1), 0);
    EXPECT_EQ(KitDeleteFont(font), -1);
}

TEST_F(SdlTextTest, CachedTextDrawnAgainLooksTheSame) {
    KitDrawText(10, 10, KitColor(255, 255, 255), "Hi-Speed x%.1f", 1.3);
    int first = SdlTestCountPixels(10, 10, 200, 20, 128);
    KitClearScreen();
    // Three hundred different texts between the two identical draws; the second draw must give the
    // first one's count either way.
    for (int i = 0; i < 300; ++i) KitDrawText(10, 100, KitColor(255, 255, 255), "line %d", i);
    KitClearScreen();
    KitDrawText(10, 10, KitColor(255, 255, 255), "Hi-Speed x%.1f", 1.3);
    EXPECT_EQ(SdlTestCountPixels(10, 10, 200, 20, 128), first);
}

TEST_F(SdlTextTest, BrokenShiftJisAndEmptyTextDrawSafely) {
    const char broken[] = {'A', static_cast<char>(0x82), 0};  // a lead byte with no trail
    // The same broken bytes give -1 through handle -1 but 0 through the formatted call; empty and
    // null texts follow.
    EXPECT_EQ(KitDrawTextWithFont(10, 10, broken, 0xFFFFFF, -1, 0, 0), -1);
    EXPECT_EQ(KitDrawText(10, 10, 0xFFFFFF, "%s", broken), 0);
    EXPECT_EQ(KitDrawText(10, 40, 0xFFFFFF, "%s", ""), 0);
    EXPECT_EQ(KitDrawTextWithFont(10, 10, nullptr, 0xFFFFFF, 0, 0, 0), -1);
}

}  // namespace

namespace {

TEST_F(SdlKitTest, MissingFaceFallsBackAndSaysWhichFaceWasAskedFor) {
    KitSetDefaultFontType(0x12);
    KitSetDefaultFont("Vindaro No Such Face", -1);
    // Stderr is captured over two draws and a font creation in the missing face; the check expects
    // a single line naming that face.
    testing::internal::CaptureStderr();
    KitDrawText(10, 10, KitColor(255, 255, 255), "SCORE %d", 1234);
    KitDrawText(10, 40, KitColor(255, 255, 255), "%s", "ロード");
    int font = CreateFontToHandle("Vindaro No Such Face", 30, -1, 0x22, -1, -1, 0, -1);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_GT(SdlTestCountPixels(10, 10, 120, 20, 250), 30) << "text drawn in another face";
    EXPECT_GT(SdlTestCountPixels(10, 40, 60, 20, 128), 10) << "Japanese text too";
    EXPECT_GT(font, 0);
    KitDeleteFont(font);
    EXPECT_NE(said.find("\"Vindaro No Such Face\""), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << "one line, once: " << said;
}

}  // namespace
