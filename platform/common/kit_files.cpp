// kit_files.cpp -- reading text files line by line for the chart reader and
// the song list, through a fixed table of open files.
#include "platform/common/kit_files.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/common/path_resolve.h"
#include "platform/common/regular_file.h"
#include "platform/common/shift_jis.h"
#include "platform/kit.h"

namespace {

constexpr unsigned char kCr = 0x0D;
constexpr unsigned char kLf = 0x0A;
constexpr size_t kReadChunk = 64 * 1024;

// One open file with its read-ahead; bytes [start, end) of data are unread.
struct OpenFile {
    FILE* stream = nullptr;
    std::vector<unsigned char> data;
    size_t start = 0;
    size_t end = 0;
    bool atEof = false;

    // Makes at least want unread bytes available unless the file ends first.
    // Returns how many are available.
    size_t Fill(size_t want) {
        if (end - start >= want || atEof) return end - start;
        if (start > 0) {
            std::memmove(data.data(), data.data() + start, end - start);
            end -= start;
            start = 0;
        }
        size_t capacity = want > kReadChunk ? want : kReadChunk;
        if (data.size() < capacity) data.resize(capacity);
        while (end < want && !atEof) {
            size_t got = std::fread(data.data() + end, 1, data.size() - end, stream);
            end += got;
            if (got == 0) atEof = true;
        }
        return end;
    }
};

OpenFile* openFiles[kMaxOpenFiles + 1];  // index 0 stays empty
FileObserver fileObserver;

OpenFile* FileOf(int handle) {
    if (handle < 1 || handle > kMaxOpenFiles) return nullptr;
    return openFiles[handle];
}

bool IsTrailByte(unsigned char c) { return c >= 0x40 && c <= 0xFC && c != 0x7F; }

// The bytes of a piece cut from a longer line: limit, or one less where the
// cut would fall inside a double-byte character. text holds more than limit
// bytes.
size_t PieceLength(const unsigned char* text, size_t limit) {
    size_t i = 0;
    while (i < limit) {
        if (IsShiftJisLeadByte(text[i]) && IsTrailByte(text[i + 1])) {
            // The character does not fit: end before it, unless it is alone
            // in a buffer too small for it.
            if (i + 2 > limit) return i > 0 ? i : limit;
            i += 2;
        } else {
            ++i;
        }
    }
    return i;
}

int Open(const char* path) {
    if (path == nullptr) return 0;
    std::string found;
    if (ResolvePath(path, found) != 0) return 0;
    int handle = 1;
    while (handle <= kMaxOpenFiles && openFiles[handle] != nullptr) ++handle;
    if (handle > kMaxOpenFiles) return 0;
    FILE* stream = OpenRegularStream(found.c_str());
    if (stream == nullptr) return 0;
    openFiles[handle] = new OpenFile;
    openFiles[handle]->stream = stream;
    return handle;
}

}  // namespace

int KitOpenFile(const char* path, int /*mode*/) {
    int handle = Open(path);
    if (fileObserver.opened != nullptr) fileObserver.opened(path != nullptr ? path : "", handle);
    return handle;
}

// A line ends at CR LF or at an LF alone: charts and song lists saved outside
// Windows have LF line ends. A CR alone stays in the line. Text up to size - 1
// bytes long arrives whole with its line end consumed, so a line end that
// lands on a piece boundary never leaves a stray CR, a stray LF or an empty
// line behind. A longer line is cut into pieces of size - 1 bytes, one byte
// less where the cut would fall inside a double-byte character.
int KitReadLine(char* buffer, int size, int file) {
    OpenFile* open = FileOf(file);
    if (open == nullptr || buffer == nullptr || size < 2) return -1;
    size_t limit = static_cast<size_t>(size) - 1;
    // The text, the line end right after it, and nothing further is needed.
    size_t available = open->Fill(limit + 2);
    if (available == 0) return -1;
    const unsigned char* text = open->data.data() + open->start;

    size_t length = 0;  // bytes of text in this piece
    size_t skip = 0;    // bytes of line end consumed after them
    // An LF up to one byte past the limit, since the CR before it may stand
    // right at the limit.
    size_t reach = available < limit + 2 ? available : limit + 2;
    const void* lf = std::memchr(text, kLf, reach);
    if (lf != nullptr) {
        size_t at = static_cast<size_t>(static_cast<const unsigned char*>(lf) - text);
        skip = at > 0 && text[at - 1] == kCr ? 2 : 1;
        length = at + 1 - skip;
    }
    if (lf == nullptr || length > limit) {
        skip = 0;
        // No line end that fits: the rest of the file when it fits, else a
        // piece as long as fits.
        length = available <= limit ? available : PieceLength(text, limit);
    }
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
    open->start += length + skip;
    return static_cast<int>(length);
}

int KitCloseFile(int file) {
    OpenFile* open = FileOf(file);
    if (open != nullptr) {
        std::fclose(open->stream);
        delete open;
        openFiles[file] = nullptr;
    }
    if (fileObserver.closed != nullptr) fileObserver.closed(file, open != nullptr ? 1 : 0);
    return 0;
}

int PathFileExistsA(const char* path) {
    if (path == nullptr) return 0;
    std::string found;
    return ResolvePath(path, found) == 0 ? 1 : 0;
}

void SetFileObserver(FileObserver observer) { fileObserver = observer; }

int OpenFileCount() {
    int count = 0;
    for (int i = 1; i <= kMaxOpenFiles; ++i) count += openFiles[i] != nullptr ? 1 : 0;
    return count;
}

void CloseAllFiles() {
    for (int i = 1; i <= kMaxOpenFiles; ++i) {
        if (openFiles[i] == nullptr) continue;
        std::fclose(openFiles[i]->stream);
        delete openFiles[i];
        openFiles[i] = nullptr;
    }
}
