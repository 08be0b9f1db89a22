// select_screen_draw.cpp -- the texts of the selection screen and of its
// hidden-option face.
#include "front/select_screen_draw.h"

#include <cstdlib>

#include "platform/kit.h"
#include "play/lane_cover.h"

// The kit computes colour codes without running, so this is ready before the
// entry.
const int selectTextColor = KitColor(255, 255, 255);

namespace {

// The two lines that describe each gauge type, indexed by GaugeType.
struct GaugeDescription {
    const char* line1;
    const char* line2;
};

constexpr GaugeDescription kGaugeDescriptions[] = {
    {"EX-HARD  ゲージの減少がとてつもなく激しいゲージです。",
     "ゲージが無くなるとゲームオーバーになります。"},
    {"HARD     ゲージの減少が激しいゲージです。", "ゲージが無くなるとゲームオーバーになります。"},
    {"NORMAL   通常のゲージです。", "曲終了時にゲージの残りが80％以上あればクリアになります。"},
    {"EASY     NORMALより減少が緩やかなゲージです。初心者向け",
     "曲終了時にゲージの残りが80％以上あればクリアになります。"},
};

}  // namespace

void DrawMusicSelectScreen(const MusicSelectState& state, int titleFont) {
    const int colour = selectTextColor;
    const MusicEntry& entry = state.musicEntries[state.selected];

    KitDrawText(10, 10, colour, "MusicSelect: %d / %d", state.selected + 1, state.musicCount);
    // Titles come from the song list: drawn as they stand, never as a format.
    KitDrawTextWithFont(10, 28, entry.title.c_str(), colour, titleFont, 0, 0);
    KitDrawText(10, 60, colour, "Difficulty: %s", entry.difficulty.c_str());
    KitDrawText(10, 110, colour, "HIGHSPEED: %.1f", state.highSpeed);
    // The cover's y runs from -320 (open) to 0; the player sees 0 to 320.
    KitDrawText(10, 130, colour, "LANECOVER: %d", std::abs(state.laneCover - kLaneCoverOpen));
    KitDrawText(10, 150, colour, "GAUGETYPE :");
    if (state.gaugeType >= ExHard && state.gaugeType <= Easy) {
        const GaugeDescription& gauge = kGaugeDescriptions[state.gaugeType];
        KitDrawText(120, 150, colour, "%s", gauge.line1);
        KitDrawText(120, 170, colour, "%s", gauge.line2);
    }

    KitDrawText(10, 300, colour, "左SHIFT/左Ctrl で曲の選択");
    KitDrawText(10, 320, colour, "V");
    KitDrawText(60, 320, colour, "で曲の決定");
    KitDrawText(10, 340, colour, "Z/S");
    KitDrawText(60, 340, colour, "でハイスピードの変更");
    KitDrawText(10, 360, colour, "X/D");
    KitDrawText(60, 360, colour, "でレーンカバーの調整");
    KitDrawText(10, 380, colour, "C");
    KitDrawText(60, 380, colour, "でグルーヴゲージの選択");
}

void DrawHiddenOptionScreen(const MusicSelectState& state) {
    const int colour = selectTextColor;
    KitDrawText(10, 10, colour, "裏option 0はOFF, 1はON　　選曲に戻るにはF5");
    KitDrawText(10, 130, colour, "レーンの線を描画する Zキーで変更 %d", state.laneLines ? 1 : 0);
    KitDrawText(10, 150, colour, "レーザーを描画する   Xキーで変更 %d", state.lasers ? 1 : 0);
    KitDrawText(10, 170, colour, "DJ AUTOを召喚する    Cキーで変更 %d", state.djAuto ? 1 : 0);
}
