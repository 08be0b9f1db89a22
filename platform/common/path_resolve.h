// path_resolve.h -- paths as a Windows player writes them, found on this file
// system: every operation that opens or probes a file goes through here.
#pragma once

#include <string>

// Resolves path to the name of an existing file or folder: '\' and '/' both
// separate folders; a path that does not exist as written is matched folder
// by folder, then by file name, without regard to ASCII case; a Shift-JIS name
// that still does not exist is also tried converted to UTF-8. Folder
// listings are kept between calls; a name a listing lacks re-reads it once if
// the folder may have changed since, so files and folders made while the game
// runs are found. Returns 0 with the found name in out, or -1 (out then holds
// the path with '/' separators).
int ResolvePath(const char* path, std::string& out);

// Forgets the cached folder listings (a fresh start for tests and benchmarks).
void ForgetFolderListings();

// How many folder listings have been read since the start: the price of the
// look-ups, for tests and benchmarks.
int FolderListingReads();
