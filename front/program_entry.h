// program_entry.h -- the game's entry: starts the kit, runs the main loop,
// shuts the kit down.
#pragma once

// The arguments are those of a Windows program's entry and are not used.
// Returns 0.
int WinMain(void* instance, void* previousInstance, char* commandLine, int showCommand);
