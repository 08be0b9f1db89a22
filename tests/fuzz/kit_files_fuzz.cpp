// kit_files_fuzz.cpp -- any bytes as the song list, read line by line into the
// list and shown on the selection screen, and as an image or sound file
// probed by the scripted kit: nothing may crash, write past a buffer or loop.
// A run works in a folder of its own: give libFuzzer an absolute
// -artifact_prefix, as tools/test.sh does, so that a crashing input is kept.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "front/music_select_state.h"
#include "platform/kit.h"
#include "platform/scripted/media_probe.h"
#include "platform/scripted/script.h"
#include "tests/fuzz/fuzz_work_folder.h"

namespace {

// The folder the game runs in during a run: the song list is
// "files/music.txt" of the working folder.
std::string gameFolder;
std::string listPath;

void Check(bool holds) {
    if (!holds) std::abort();
}

// KitReadLine's contract at a buffer of bufferSize bytes: every piece ends
// inside the buffer with its terminator, and every call takes at least one
// byte, whichever bytes end a line.
void ReadLinesWhole(int bufferSize, size_t fileSize) {
    std::vector<char> buffer(static_cast<size_t>(bufferSize));
    int file = KitOpenFile(listPath.c_str(), 0);
    size_t calls = 0;
    int length;
    while ((length = KitReadLine(buffer.data(), bufferSize, file)) >= 0) {
        Check(length < bufferSize && buffer[static_cast<size_t>(length)] == '\0');
        Check(++calls <= fileSize);
    }
    KitCloseFile(file);
}

// The list as the game reads it, then a few passes of the selection screen
// moving the cursor both ways and starting the song under it.
void ReadAndShowList() {
    auto state = std::make_unique<MusicSelectState>();
    state->LoadMusicList();
    Check(state->musicCount >= 0 && state->musicCount <= kMaxMusicEntries);
    for (const MusicEntry& entry : state->musicEntries) {
        for (const std::string* field :
             {&entry.folder, &entry.chartFile, &entry.title, &entry.difficulty}) {
            Check(field->size() < 1024);  // the reader's line buffer
        }
    }
    ScriptTapKey(100, KeyLeftShift, 30);
    ScriptTapKey(200, KeyLeftShift, 30);
    ScriptTapKey(300, KeyLeftControl, 30);
    ScriptTapKey(400, KeyV, 30);
    state->RunMusicSelect();
    Check(state->selected >= 0 && state->selected < kMaxMusicEntries);
    Check(state->chosenFolder == state->musicEntries[state->selected].folder);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gameFolder = FuzzWorkFolder("kit_files_fuzz");
    if (mkdir((gameFolder + "/files").c_str(), 0700) != 0) std::abort();
    listPath = gameFolder + "/files/music.txt";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || !WriteFuzzFile(listPath, data, size)) return 0;

    ScriptReset();
    ScriptSetTimeLimit(1000);  // the selection screen ends by then at the latest
    KitInit();
    // The first byte also picks a buffer size, small enough to cut lines.
    ReadLinesWhole(1 + data[0] % 64, size);
    // Into the game's folder for the run only: libFuzzer's own files stay
    // where it was started.
    int startFolder = open(".", O_RDONLY | O_DIRECTORY);
    Check(startFolder >= 0 && chdir(gameFolder.c_str()) == 0);
    ReadAndShowList();
    Check(fchdir(startFolder) == 0);
    close(startFolder);
    Check(ScriptOpenFiles() == 0 && ScriptLiveFonts() == 0);
    KitEnd();
    ScriptReset();

    ProbeMedia(listPath);
    return 0;
}
