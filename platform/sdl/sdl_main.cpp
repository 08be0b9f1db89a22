// sdl_main.cpp -- the program's entry on Linux: hands over to the game's own
// entry.
#include "front/program_entry.h"

int main() { return WinMain(nullptr, nullptr, nullptr, 1); }
