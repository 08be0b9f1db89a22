// kit.h -- the platform services the game runs on: window, drawing, images,
// text, sound, files, input and time.
//
// Two implementations stand behind these declarations and are chosen at link
// time: platform/sdl (the real game, on SDL2 and friends) and
// platform/scripted (tests: virtual clock, scripted input, recorded calls).
//
// Handles are ints. 0 and -1 never name a kit object: every operation given
// 0, -1 or a released handle does nothing and does not crash. Operations that
// return a status give 0 on success and -1 on failure. Every text is
// Shift-JIS bytes (code page 932).
#pragma once

/*
==============================================================================

                          WINDOW AND LIFE CYCLE

==============================================================================
*/

// Windowed (1) or full screen (0). Takes effect at KitInit. Returns 0.
int ChangeWindowMode(int windowed);

// The window's title; before KitInit it also names the instance lock, so a
// second copy of the game under the same title and user is refused. Returns 0.
int KitSetWindowTitle(const char* title);

// Starts the kit: a 640 x 480 window, drawing, sound, input. Returns 0 when
// the kit runs (at once, doing nothing, when it already runs) and -1 when
// start-up fails, a second copy of the game included; a refused start-up
// opens no window. Where no window can be shown (no display) it fails too,
// and the kit says why in one line on standard error.
int KitInit(void);

// Shuts the kit down and closes the window. Returns 0.
int KitEnd(void);

// Pumps the window's pending events. Returns 0 while the window is open and
// non-zero once it has been closed. With running in the background off, it
// waits (without spinning) while the window is inactive.
int KitProcessMessages(void);

// 1: keep running while the window is inactive; 0: pause meanwhile.
int KitSetAlwaysRun(int on);

/*
==============================================================================

                                 DRAWING

==============================================================================
*/

// The back buffer, as a draw target.
constexpr int KitBackBuffer = -2;

// Blend modes of KitSetBlendMode.
constexpr int KitBlendNone = 0;
constexpr int KitBlendAdd = 2;

// Directs every later draw to target (KitBackBuffer). Returns 0, -1 for an
// unknown target.
int KitSetDrawTarget(int target);

// Shows the back buffer and waits for the vertical retrace (at most 60 per
// second where the display gives none). The back buffer keeps its content.
int KitPresent(void);

// Clears the whole back buffer to black.
int KitClearScreen(void);

// The colour code of red, green, blue (0 to 255 each). Pure: usable before
// KitInit, as the game's start-up colours are.
int KitColor(int red, int green, int blue);

// KitBlendNone, or KitBlendAdd with a strength of 0 to 255; holds for every
// later draw until changed.
int KitSetBlendMode(int mode, int strength);

/*
==============================================================================

                            IMAGES AND MOVIES

==============================================================================
*/

// Loads a PNG, JPEG or BMP image, or an Ogg Theora movie, into an image
// handle. flags: 0. Returns the handle, -1 when the file cannot be loaded;
// anything but a regular file (a FIFO, a device, a folder) gives -1 at once.
int KitLoadImage(const char* path, int flags);

// Loads an image and cuts it into count cells of cellWidth x cellHeight,
// across per row and down rows, left to right then top to bottom; writes the
// count handles into handles. Returns 0, or -1 with every handle -1.
int KitLoadImageGrid(const char* path, int count, int across, int down, int cellWidth,
                     int cellHeight, int* handles, int flags);

// Stores the image's width and height (either pointer may be null). Returns 0;
// -1, leaving both untouched, when the handle is not an image.
int KitImageSize(int image, int* width, int* height);

// Draws the image with its top-left corner at x, y. transparent 1: the
// image's alpha channel, or black as transparent for an image without one;
// 0: opaque.
int KitDrawImage(int x, int y, int image, int transparent);

// Draws the image stretched into the rectangle left, top, right, bottom; a
// movie shows its current frame.
int KitDrawImageStretched(int left, int top, int right, int bottom, int image, int transparent);

// Starts the movie behind an image handle playing in the background at its own
// frame rate; a still image ignores it. playType: 1 (background); flags: 0.
int KitPlayMovieImage(int image, int playType, int flags);

// Releases an image handle, a movie image with its movie.
int KitDeleteImage(int image);

/*
==============================================================================

                             TEXT AND FONTS

==============================================================================
*/

// printf-style text in the default font, in colour, top-left corner at x, y.
int KitDrawText(int x, int y, int colour, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

// Draws text unchanged (no formatting) in font. edgeColour: 0; vertical: 0.
int KitDrawTextWithFont(int x, int y, const char* text, int colour, int font, int edgeColour,
                        int vertical);

// Creates a font: face name, size in pixels, thickness (-1: default),
// fontType (0x12, 0x22: anti-aliased), charSet and edgeSize (-1: default),
// italic (0/1), handle (-1: a new one). Returns the font handle, -1 on
// failure. A missing face is replaced by one with Japanese glyphs, else by any
// face, and the kit names the missing face in one line on standard error.
int CreateFontToHandle(const char* face, int size, int thickness, int fontType, int charSet,
                       int edgeSize, int italic, int handle);

// Releases a font handle.
int KitDeleteFont(int font);

// The face of the default font (size 16, thickness 6); charSet -1: default.
int KitSetDefaultFont(const char* face, int charSet);

// The type of the default font (0x12: anti-aliased, 4 x 4 samples).
int KitSetDefaultFontType(int fontType);

/*
==============================================================================

                                  SOUND

==============================================================================
*/

// Loads a WAV or Ogg Vorbis file, decoded whole into memory, with
// bufferCount play buffers; handle: -1 (a new one). Returns the sound handle
// once the file's header is checked, -1 when the file cannot be loaded (at
// once for anything but a regular file) or when the sounds loaded already
// hold the kit's limit of decoded samples. A file loaded again while
// unchanged shares its samples. The samples may still be decoding when it
// returns (KitSoundDecoding tells); a sound whose samples turn out not to
// decode, or not to fit the limit, keeps its handle and plays nothing.
int KitLoadSound(const char* path, int bufferCount, int handle);

// Non-zero while the sound's samples are still being decoded; 0 once it is
// ready to play (also when its decoding failed) and for a handle that names
// no sound. A sound played, stopped or asked for while decoding is waited for
// there and then.
int KitSoundDecoding(int sound);

// Plays the sound from the start on its next buffer in turn, cutting what
// that buffer still played. background: 1 (return at once); fromStart: 1.
int KitPlaySound(int sound, int background, int fromStart);

// Stops every buffer of the sound.
int KitStopSound(int sound);

// Stops and releases every sound.
int KitDeleteAllSounds(void);

/*
==============================================================================

                                  FILES

==============================================================================
*/

// Opens a file for reading; mode: 0. Returns a handle, 0 when the file cannot
// be opened (nor can anything but a regular file: a folder, FIFO or device).
int KitOpenFile(const char* path, int mode);

// Reads the next line into buffer without its line end and ends it with a
// zero byte. A line ends at CR LF or at an LF alone (a CR right before the LF
// goes with it); a CR alone stays in the line; the last line needs no line
// end. A line of up to size - 3 bytes arrives whole, a longer one in pieces of
// at most size - 1 bytes, never splitting a Shift-JIS double-byte character.
// Returns the length (0 for an empty line), or a negative number at the end of
// the file and for a handle that names no open file.
int KitReadLine(char* buffer, int size, int file);

// Closes the file. Does nothing for 0.
int KitCloseFile(int file);

/*
==============================================================================

                             INPUT AND TIME

==============================================================================
*/

// DirectInput key codes of the keys the game reads.
enum KitKeyCode : int {
    KeyEscape = 1,
    KeyLeftControl = 29,
    KeyS = 31,
    KeyD = 32,
    KeyF = 33,
    KeyLeftShift = 42,
    KeyZ = 44,
    KeyX = 45,
    KeyC = 46,
    KeyV = 47,
    KeyF5 = 63,
    KeyUp = 200,
    KeyDown = 208,
};

// Joypad bits of KitPadState: the stick, and button n as PadButton0 << n.
enum KitPadBit : int {
    PadDown = 0x1,
    PadLeft = 0x2,
    PadRight = 0x4,
    PadUp = 0x8,
    PadButton0 = 0x10,
};

// Input kinds of KitAnyInput's mask.
enum KitInputMask : int {
    InputKeyboard = 1,
    InputPad = 2,
    InputMouse = 4,
};

// Sets each of the 256 entries of keys to 1 when the key with that
// DirectInput code is down and to 0 when it is up. Returns 0.
int KitKeyState(char* keys);

// The stick and button bits of joypad pad (1); 0 with no joypad attached.
int KitPadState(int pad);

// Non-zero while any input of the mask (keyboard, joypads, mouse buttons) is
// held.
int KitAnyInput(int mask);

// Waits, pumping messages, until nothing is held, then until a key, joypad
// button or mouse button goes down. Returns the DirectInput key code, -1 for
// a joypad or mouse button, 0 once the window is closed.
int KitWaitKey(void);

// A monotonic millisecond clock.
int KitMillis(void);

// Waits ms milliseconds while pumping messages, the full time also after the
// window has closed. Returns 0.
int KitWait(int ms);

/*
==============================================================================

                          WINDOWS SYSTEM SERVICES

==============================================================================
*/

// Blocks the thread for ms milliseconds.
void Sleep(unsigned int ms);

// Non-zero when path names an existing file or folder.
int PathFileExistsA(const char* path);
