// sdl_standing_screen_test.cpp -- a pass that draws just what the window
// shows keeps the window's picture instead of rendering it again, still takes
// its time, and any change at all is presented.
#include <functional>
#include <string>
#include <vector>

#include "tests/sdl/sdl_kit_fixture.h"

namespace {

// What one pass draws; each field a way in which a pass can differ.
struct Scene {
    int imageX = 320;  // over the stretched grey
    int transparent = 1;
    int blendMode = KitBlendNone;
    int blendStrength = 255;
    int textColour = 0xFFFFFF;
    const char* text = "HIGHSPEED: %.1f";
    double value = 1.3;
    bool extraImage = false;
    bool stretchedImage = true;
    bool cleared = true;
};

struct SdlStandingScreenTest : SdlKitTest {
    int image = -1, grey = -1;
    void SetUp() override {
        SdlKitTest::SetUp();
        image = KitLoadImage(Fixture("alpha.png").c_str(), 0);
        grey = KitLoadImage(Fixture("grey.png").c_str(), 0);
        ASSERT_GT(image, 0);
        ASSERT_GT(grey, 0);
        // The window's own start-up events (shown, exposed) ask for a full
        // render; they are handled before the passes are counted.
        KitProcessMessages();
    }
    // One pass of a screen loop: present, clear, draw.
    void Pass(const Scene& scene) {
        KitPresent();
        if (scene.cleared) KitClearScreen();
        Draw(scene);
    }
    void Draw(const Scene& scene) {
        if (scene.stretchedImage) KitDrawImageStretched(300, 100, 500, 300, grey, 0);
        KitSetBlendMode(scene.blendMode, scene.blendStrength);
        KitDrawImage(scene.imageX, 140, image, scene.transparent);
        KitSetBlendMode(KitBlendNone, 0);
        if (scene.extraImage) KitDrawImage(200, 300, image, 1);
        KitDrawText(10, 10, scene.textColour, scene.text, scene.value);
    }
    // The window's whole picture, a pixel in four each way.
    static std::vector<int> WindowPicture() {
        std::vector<int> picture;
        for (int y = 0; y < 480; y += 4) {
            for (int x = 0; x < 640; x += 4) picture.push_back(SdlTestWindowPixel(x, y));
        }
        return picture;
    }
};

TEST_F(SdlStandingScreenTest, StandingPassKeepsThePictureAndTakesItsTime) {
    Scene scene;
    Pass(scene);
    Pass(scene);  // the first picture reaches the window
    const unsigned rendered = SdlTestRenderedPresents();
    const std::vector<int> shown = WindowPicture();
    ASSERT_NE(shown[0], -1) << "the offscreen driver draws with the software renderer";
    EXPECT_EQ(SdlTestWindowPixel(322, 142), 0xFF0000) << "the image is on the window";

    const int start = KitMillis();
    for (int i = 0; i < 6; ++i) Pass(scene);
    const int took = KitMillis() - start;
    EXPECT_EQ(SdlTestRenderedPresents(), rendered) << "nothing was rendered again";
    // Six presents at 60 a second: the last five each wait a frame's time.
    EXPECT_GE(took, 5 * 16);
    EXPECT_EQ(WindowPicture(), shown);
    // The back buffer holds the same picture, for a pass that draws on it
    // without a clear.
    EXPECT_EQ(SdlTestPixel(322, 142), 0xFF0000);
    EXPECT_EQ(SdlTestPixel(400, 200), SdlTestWindowPixel(400, 200));
}

// Every change of a pass, however small, is presented.
struct Change {
    const char* name;
    std::function<void(Scene&)> apply;
};

TEST_F(SdlStandingScreenTest, AnyChangeIsPresented) {
    const Change changes[] = {
        {"image moved by one pixel", [](Scene& s) { s.imageX += 1; }},
        {"transparency off", [](Scene& s) { s.transparent = 0; }},
        {"additive blend", [](Scene& s) { s.blendMode = KitBlendAdd; }},
        {"blend strength", [](Scene& s) { s.blendMode = KitBlendAdd, s.blendStrength = 128; }},
        {"text colour", [](Scene& s) { s.textColour = 0xFFFF00; }},
        {"text value", [](Scene& s) { s.value = 1.4; }},
        {"one draw more", [](Scene& s) { s.extraImage = true; }},
        {"one draw fewer", [](Scene& s) { s.stretchedImage = false; }},
        {"drawn on top, not cleared", [](Scene& s) { s.cleared = false; }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        Scene standing;
        Pass(standing);
        Pass(standing);
        Pass(standing);
        const unsigned before = SdlTestRenderedPresents();
        const std::vector<int> shown = WindowPicture();
        Scene changed = standing;
        change.apply(changed);
        Pass(changed);
        KitPresent();
        EXPECT_EQ(SdlTestRenderedPresents(), before + 1);
        if (changed.cleared) {
            EXPECT_NE(WindowPicture(), shown) << "the change shows on the window";
        }
        KitClearScreen();
    }
}

// One pass of a run: its scene, and whether another scene was drawn and
// carried out on the back buffer earlier in the pass (a picture read back,
// an image or a font released mid-pass) before this one was cleared and
// drawn.
struct Step {
    Scene scene;
    bool detour = false;
};

TEST_F(SdlStandingScreenTest, PictureStaysRightAcrossKeptAndRenderedPasses) {
    // After each run of passes, kept or rendered, the window shows exactly
    // what a render from scratch of the same draws shows.
    Scene a, b, aOnTop;
    b.imageX = 540;  // on black, where a draws nothing
    aOnTop.cleared = false;
    aOnTop.extraImage = true;
    const std::vector<Step> runs[] = {
        {{a}, {a}, {a}},
        {{a}, {b}, {b}, {a}},
        {{a}, {a}, {a, true}},
        {{a}, {a}, {a, true}, {aOnTop}},
        {{b}, {b}, {b, true}, {b}, {aOnTop}},
        {{a}, {aOnTop}, {aOnTop}},
    };
    for (const std::vector<Step>& run : runs) {
        std::vector<Scene> sinceClear;  // the scenes drawn since the last clear
        for (const Step& step : run) {
            KitPresent();
            if (step.detour) {
                KitClearScreen();
                Draw(step.scene.imageX == b.imageX ? a : b);
                ASSERT_NE(SdlTestPixel(0, 0), -1);  // carried out to be read back
            }
            if (step.scene.cleared) {
                KitClearScreen();
                sinceClear.clear();
            }
            Draw(step.scene);
            sinceClear.push_back(step.scene);
        }
        KitPresent();
        const std::vector<int> seen = WindowPicture();

        // The reference: the window's picture forgotten, so that its present
        // renders the same draws from scratch.
        ASSERT_EQ(SdlTestPushWindowEvent(SdlTestWindowEvent::FocusGained), 0);
        KitProcessMessages();
        KitClearScreen();
        for (const Scene& scene : sinceClear) Draw(scene);
        const unsigned rendered = SdlTestRenderedPresents();
        KitPresent();
        ASSERT_EQ(SdlTestRenderedPresents(), rendered + 1) << "the reference is rendered";
        const std::vector<int> reference = WindowPicture();
        int differing = 0;
        for (size_t i = 0; i < seen.size(); ++i) differing += seen[i] != reference[i];
        EXPECT_EQ(differing, 0) << "pixels off in run " << (&run - runs);
        KitClearScreen();
    }
}

TEST_F(SdlStandingScreenTest, NewMovieFrameIsPresentedAndAStillMovieIsKept) {
    int movie = KitLoadImage(Fixture("movie_420.ogv").c_str(), 0);
    ASSERT_GT(movie, 0);
    auto pass = [&] {
        KitPresent();
        KitClearScreen();
        KitDrawImageStretched(0, 0, 64, 48, movie, 0);
    };
    pass();
    pass();
    unsigned before = SdlTestRenderedPresents();
    pass();
    pass();
    EXPECT_EQ(SdlTestRenderedPresents(), before) << "a movie that does not play stands still";

    KitPlayMovieImage(movie, 1, 0);
    const int firstFrame = SdlTestWindowPixel(20, 10);
    KitWait(400);
    KitPresent();
    before = SdlTestRenderedPresents();
    KitClearScreen();
    KitDrawImageStretched(0, 0, 64, 48, movie, 0);
    KitPresent();
    EXPECT_EQ(SdlTestRenderedPresents(), before + 1) << "the movie's new frame is presented";
    EXPECT_NE(SdlTestWindowPixel(20, 10), firstFrame);
    KitDeleteImage(movie);
}

TEST_F(SdlStandingScreenTest, ImageAndFontReleasedBeforeThePresentStillShow) {
    // The selection screen deletes its title font, then presents its last
    // pass; the play releases images the same way.
    int font = CreateFontToHandle("MS UI Gothic", 30, -1, 0x22, -1, -1, 0, -1);
    ASSERT_GT(font, 0);
    KitPresent();
    KitClearScreen();
    KitDrawTextWithFont(10, 100, "TITLE", 0xFFFFFF, font, 0, 0);
    KitDrawImage(300, 300, image, 1);
    KitDeleteFont(font);
    KitDeleteImage(image);
    KitPresent();
    EXPECT_EQ(SdlTestWindowPixel(302, 302), 0xFF0000);
    int lit = 0;
    for (int y = 100; y < 140; ++y) {
        for (int x = 10; x < 110; ++x) lit += SdlTestWindowPixel(x, y) != 0;
    }
    EXPECT_GT(lit, 50) << "the title is on the window";
}

TEST_F(SdlStandingScreenTest, PassTooLongToRecordIsDrawnWholeAndAlwaysPresented) {
    // More draws and text than a pass records: the rest is drawn at once.
    const std::string longText = "LONG" + std::string(70000, ' ');
    int font = CreateFontToHandle("MS UI Gothic", 30, -1, 0x22, -1, -1, 0, -1);
    ASSERT_GT(font, 0);
    auto pass = [&] {
        KitPresent();
        KitClearScreen();
        for (int i = 0; i < 5000; ++i) KitDrawImage(i % 600, 200 + i / 25, image, 1);
        KitDrawTextWithFont(10, 10, longText.c_str(), 0xFFFFFF, font, 0, 0);
        KitDrawImage(620, 460, image, 1);
    };
    pass();
    pass();
    KitPresent();
    EXPECT_EQ(SdlTestWindowPixel(51, 203), 0xFF0000) << "an early draw of the long run";
    EXPECT_EQ(SdlTestWindowPixel(200, 400), 0xFF0000) << "the last draw of the long run";
    EXPECT_EQ(SdlTestWindowPixel(621, 461), 0xFF0000) << "the draw after the long text";
    int lit = 0;
    for (int y = 10; y < 40; ++y) {
        for (int x = 10; x < 80; ++x) lit += SdlTestWindowPixel(x, y) != 0;
    }
    EXPECT_GT(lit, 50) << "the long text shows";
    const unsigned before = SdlTestRenderedPresents();
    KitClearScreen();
    pass();
    KitPresent();
    EXPECT_EQ(SdlTestRenderedPresents(), before + 2) << "a pass not recorded whole is presented";
    KitDeleteFont(font);
}

TEST_F(SdlStandingScreenTest, WindowEventRendersTheNextPresentAnew) {
    Scene scene;
    Pass(scene);
    Pass(scene);
    Pass(scene);
    const unsigned before = SdlTestRenderedPresents();
    // The window was uncovered: its picture may be gone.
    ASSERT_EQ(SdlTestPushWindowEvent(SdlTestWindowEvent::FocusGained), 0);
    KitProcessMessages();
    Pass(scene);
    EXPECT_EQ(SdlTestRenderedPresents(), before + 1);
    Pass(scene);
    EXPECT_EQ(SdlTestRenderedPresents(), before + 1);
}

}  // namespace
