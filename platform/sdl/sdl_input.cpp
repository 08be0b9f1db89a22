// sdl_input.cpp -- keyboard, joypad 1 and mouse buttons as the game reads
// them: key states by DirectInput code, joypad bits, any-input and the wait
// for a key.
#include <cstring>

#include "platform/kit.h"
#include "platform/sdl/sdl_keymap.h"
#include "platform/sdl/sdl_kit.h"

namespace {

// Half the stick's travel: a worn stick resting off centre is no press.
constexpr int kDeadZone = 16384;
// Buttons beyond this would shift out of the bits.
constexpr int kMaxPadButtons = 27;

struct InputKit {
    // Kept from events rather than SDL's own keyboard state, so that every
    // key event, the window system's or a test's, counts alike.
    char keys[256] = {};
    Uint32 mouseButtons = 0;
    SDL_Joystick* pad = nullptr;
    SDL_JoystickID padId = -1;
    // KitWaitKey's wait: first for everything held to be let go, then for a
    // press. Events are followed one by one, so a press right behind the
    // release in the same batch still counts.
    enum class Wait { None, Release, Press } wait = Wait::None;
    int presses = 0;
    int firstPress = 0;
};

// Made on first use and never destroyed: a kit thread may still use it while
// the process exits.
InputKit& Kit() {
    static InputKit* kit = new InputKit();
    return *kit;
}

void OpenPad(int deviceIndex) {
    if (Kit().pad != nullptr) return;
    Kit().pad = SDL_JoystickOpen(deviceIndex);
    Kit().padId = Kit().pad != nullptr ? SDL_JoystickInstanceID(Kit().pad) : -1;
}

void ClosePad() {
    if (Kit().pad != nullptr) SDL_JoystickClose(Kit().pad);
    Kit().pad = nullptr;
    Kit().padId = -1;
}

// Joypad 1 is the first device attached; when it goes, the next one takes
// its place.
void OpenFirstPad() {
    int count = SDL_WasInit(SDL_INIT_JOYSTICK) ? SDL_NumJoysticks() : 0;
    for (int i = 0; i < count && Kit().pad == nullptr; ++i) OpenPad(i);
}

void Press(int code) {
    if (Kit().wait == InputKit::Wait::Press && Kit().presses++ == 0) Kit().firstPress = code;
}

// Once nothing is held, the wait turns to the next press.
void CheckReleased() {
    if (Kit().wait != InputKit::Wait::Release) return;
    if (KitAnyInput(InputKeyboard | InputPad | InputMouse) != 0) return;
    Kit().wait = InputKit::Wait::Press;
    Kit().presses = 0;
}

}  // namespace

void SdlInputStart() {
    Kit() = InputKit();
    OpenFirstPad();
}

void SdlInputStop() {
    ClosePad();
    Kit() = InputKit();
}

void SdlInputReleaseAll() {
    memset(Kit().keys, 0, sizeof Kit().keys);
    Kit().mouseButtons = 0;
}

void SdlInputHandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN: {
            int code = SdlDirectInputCode(event.key.keysym.scancode);
            if (code == 0) break;
            Kit().keys[code] = 1;
            if (event.key.repeat == 0) Press(code);
            break;
        }
        case SDL_KEYUP: {
            int code = SdlDirectInputCode(event.key.keysym.scancode);
            if (code != 0) Kit().keys[code] = 0;
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which == SDL_TOUCH_MOUSEID) break;
            Kit().mouseButtons |= SDL_BUTTON(event.button.button);
            Press(-1);
            break;
        case SDL_MOUSEBUTTONUP:
            Kit().mouseButtons &= ~SDL_BUTTON(event.button.button);
            break;
        case SDL_JOYBUTTONDOWN:
            if (event.jbutton.which == Kit().padId) Press(-1);
            break;
        case SDL_JOYDEVICEADDED:
            OpenPad(event.jdevice.which);
            break;
        case SDL_JOYDEVICEREMOVED:
            if (event.jdevice.which == Kit().padId) {
                ClosePad();
                OpenFirstPad();
            }
            break;
        default:
            break;
    }
    CheckReleased();
}

int KitKeyState(char* keys) {
    if (keys == nullptr) return -1;
    memcpy(keys, Kit().keys, sizeof Kit().keys);
    return 0;
}

int KitPadState(int pad) {
    if (pad != 1 || Kit().pad == nullptr) return 0;
    int bits = 0;
    int axes = SDL_JoystickNumAxes(Kit().pad);
    if (axes >= 2) {
        int x = SDL_JoystickGetAxis(Kit().pad, 0);
        int y = SDL_JoystickGetAxis(Kit().pad, 1);
        if (x <= -kDeadZone) bits |= PadLeft;
        if (x >= kDeadZone) bits |= PadRight;
        if (y <= -kDeadZone) bits |= PadUp;
        if (y >= kDeadZone) bits |= PadDown;
    }
    if (SDL_JoystickNumHats(Kit().pad) > 0) {
        Uint8 hat = SDL_JoystickGetHat(Kit().pad, 0);
        if (hat & SDL_HAT_LEFT) bits |= PadLeft;
        if (hat & SDL_HAT_RIGHT) bits |= PadRight;
        if (hat & SDL_HAT_UP) bits |= PadUp;
        if (hat & SDL_HAT_DOWN) bits |= PadDown;
    }
    int buttons = SDL_JoystickNumButtons(Kit().pad);
    if (buttons > kMaxPadButtons) buttons = kMaxPadButtons;
    for (int n = 0; n < buttons; ++n) {
        if (SDL_JoystickGetButton(Kit().pad, n)) bits |= PadButton0 << n;
    }
    return bits;
}

int KitAnyInput(int mask) {
    if ((mask & InputKeyboard) != 0) {
        for (char key : Kit().keys) {
            if (key != 0) return 1;
        }
    }
    if ((mask & InputPad) != 0 && KitPadState(1) != 0) return 1;
    if ((mask & InputMouse) != 0 && Kit().mouseButtons != 0) return 1;
    return 0;
}

int KitWaitKey(void) {
    if (!SdlRunning()) return 0;
    Kit().wait = InputKit::Wait::Release;
    CheckReleased();
    SdlPumpEvents();
    while (!SdlWindowClosed()) {
        if (Kit().wait == InputKit::Wait::Press && Kit().presses > 0) {
            Kit().wait = InputKit::Wait::None;
            return Kit().firstPress;
        }
        // A stick let go changes no event's state: look again.
        CheckReleased();
        SdlWaitEvents(Kit().wait == InputKit::Wait::Release ? 10 : 50);
    }
    Kit().wait = InputKit::Wait::None;
    return 0;
}
