// path_resolve.cpp -- finds the files a player named on Windows: any case,
// either separator, Shift-JIS names of files stored under UTF-8 names.
#include "platform/common/path_resolve.h"

#include <dirent.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/common/shift_jis.h"

namespace {

// A folder's entries by folded name (the first entry of each folded name
// wins), and by their own name, with the folder's modification time when
// they were read.
struct FolderListing {
    bool readable = false;
    timespec modified = {};
    // Modified well before it was listed: a later change moves the time.
    bool settled = false;
    std::unordered_map<std::string, std::string> byFolded;
    std::unordered_map<std::string, bool> exact;
};

// Enough for the folders of a session; past it the cache starts over.
constexpr size_t kMaxCachedFolders = 512;

// A folder's modification time moves in steps of a clock tick (two seconds on
// some file systems): a change this close after the last one may leave it as
// it was.
constexpr time_t kUnsettledSeconds = 2;

int listingReads = 0;

std::unordered_map<std::string, FolderListing>& Listings() {
    static std::unordered_map<std::string, FolderListing> listings;
    return listings;
}

// True for well-formed UTF-8 (pure ASCII included).
bool IsUtf8(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        size_t extra = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
        } else {
            return false;
        }
        if (i + extra >= s.size()) return false;
        for (size_t k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += extra + 1;
    }
    return true;
}

bool HasHighBytes(const std::string& s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    return false;
}

// ASCII letters to lower case; in a Shift-JIS name the second byte of a
// double-byte character is left alone, since it may look like a letter.
std::string Fold(const std::string& name) {
    std::string out = name;
    bool shiftJis = !IsUtf8(name);
    for (size_t i = 0; i < out.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(out[i]);
        if (shiftJis && IsShiftJisLeadByte(c) && i + 1 < out.size()) {
            ++i;
            continue;
        }
        if (c >= 'A' && c <= 'Z') out[i] = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// Splits a path at '\' and '/'. In a Shift-JIS path a '\' that is the second
// byte of a double-byte character (as in "表") belongs to the character.
std::vector<std::string> SplitPath(const std::string& path) {
    bool shiftJis = !IsUtf8(path);
    std::vector<std::string> parts;
    std::string current;
    for (size_t i = 0; i < path.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(path[i]);
        if (shiftJis && IsShiftJisLeadByte(c) && i + 1 < path.size()) {
            current += path[i];
            current += path[i + 1];
            ++i;
        } else if (c == '/' || c == '\\') {
            parts.push_back(current);
            current.clear();
        } else {
            current += path[i];
        }
    }
    parts.push_back(current);
    return parts;
}

std::string JoinPath(const std::vector<std::string>& parts) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out += '/';
        out += parts[i];
    }
    return out;
}

bool Exists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// Listings are kept by absolute folder, since tests and the game may change
// the working folder between look-ups.
std::string CacheKey(const std::string& folder) {
    if (!folder.empty() && folder[0] == '/') return folder;
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd) == nullptr) return folder;
    return folder.empty() ? std::string(cwd) : std::string(cwd) + "/" + folder;
}

// Reads the folder's entries into listing, replacing what it held.
void ReadListing(const std::string& folder, FolderListing& listing) {
    listing = FolderListing();
    ++listingReads;
    const char* name = folder.empty() ? "." : folder.c_str();
    struct stat info;
    timespec now;
    if (stat(name, &info) == 0 && clock_gettime(CLOCK_REALTIME, &now) == 0) {
        listing.modified = info.st_mtim;
        listing.settled = info.st_mtim.tv_sec + kUnsettledSeconds < now.tv_sec;
    }
    DIR* dir = opendir(name);
    if (dir == nullptr) return;
    listing.readable = true;
    while (dirent* entry = readdir(dir)) {
        std::string entryName = entry->d_name;
        listing.exact[entryName] = true;
        listing.byFolded.emplace(Fold(entryName), entryName);
    }
    closedir(dir);
}

// The folder's cached listing, read now when there is none (fresh is then
// true).
FolderListing& ListingOf(const std::string& folder, bool& fresh) {
    auto& listings = Listings();
    std::string key = CacheKey(folder);
    auto found = listings.find(key);
    fresh = found == listings.end();
    if (!fresh) return found->second;
    if (listings.size() >= kMaxCachedFolders) listings.clear();
    FolderListing& listing = listings[key];
    ReadListing(folder, listing);
    return listing;
}

// Reads the listing again when the folder may have changed since it was
// read: its modification time moved, or it was too close to the reading to
// tell. Returns true when it read it again.
bool RefreshIfStale(const std::string& folder, FolderListing& listing) {
    struct stat info;
    if (listing.settled && stat(folder.empty() ? "." : folder.c_str(), &info) == 0 &&
        info.st_mtim.tv_sec == listing.modified.tv_sec &&
        info.st_mtim.tv_nsec == listing.modified.tv_nsec)
        return false;
    ReadListing(folder, listing);
    return true;
}

// The Shift-JIS name in UTF-8, or "" when it does not convert.
std::string ToUtf8(const std::string& name) {
    iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) return "";
    std::string out(name.size() * 3 + 4, '\0');
    char* in = const_cast<char*>(name.data());
    size_t inLeft = name.size();
    char* dst = out.data();
    size_t outLeft = out.size();
    size_t result = iconv(cd, &in, &inLeft, &dst, &outLeft);
    iconv_close(cd);
    if (result == static_cast<size_t>(-1) || inLeft != 0) return "";
    out.resize(out.size() - outLeft);
    return out;
}

// The entry of a listing of folder that name stands for, or "" when there is
// none.
std::string EntryIn(const FolderListing& listing, const std::string& folder,
                    const std::string& name) {
    std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    if (!listing.readable) {
        // A folder we may enter but not list: only the exact names.
        if (Exists(prefix + name)) return name;
        if (HasHighBytes(name)) {
            std::string utf8 = ToUtf8(name);
            if (!utf8.empty() && Exists(prefix + utf8)) return utf8;
        }
        return "";
    }
    if (listing.exact.count(name) != 0) return name;
    auto folded = listing.byFolded.find(Fold(name));
    if (folded != listing.byFolded.end()) return folded->second;
    if (HasHighBytes(name) && !IsUtf8(name)) {
        std::string utf8 = ToUtf8(name);
        if (!utf8.empty()) {
            if (listing.exact.count(utf8) != 0) return utf8;
            folded = listing.byFolded.find(Fold(utf8));
            if (folded != listing.byFolded.end()) return folded->second;
        }
    }
    return "";
}

// The entry of folder that name stands for, or "" when there is none. A name
// the cached listing lacks may have been made since (a song folder copied in
// while the game runs): the listing is read again once if the folder
// changed. recheck: read it again first if the folder changed, whatever the
// name.
std::string FindEntry(const std::string& folder, const std::string& name, bool recheck) {
    bool checked = false;
    FolderListing& listing = ListingOf(folder, checked);
    if (recheck && !checked) {
        RefreshIfStale(folder, listing);
        checked = true;
    }
    std::string found = EntryIn(listing, folder, name);
    if (found.empty() && !checked && RefreshIfStale(folder, listing))
        found = EntryIn(listing, folder, name);
    return found;
}

// Matches the parts folder by folder from the start ("" first for an
// absolute path) into resolved. Returns 0, or -1 when a part has no entry.
int Walk(const std::vector<std::string>& parts, bool recheck, std::string& resolved) {
    bool absolute = parts.size() > 1 && parts[0].empty();
    resolved.assign(absolute ? 1 : 0, '/');
    for (size_t i = absolute ? 1 : 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        std::string next;
        if (part.empty() || part == "." || part == "..") {
            next = part;
        } else {
            std::string folder = resolved;
            if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
            next = FindEntry(folder, part, recheck);
            if (next.empty()) return -1;
        }
        if (!resolved.empty() && resolved.back() != '/') resolved += '/';
        resolved += next;
    }
    return 0;
}

}  // namespace

int ResolvePath(const char* path, std::string& out) {
    out.clear();
    if (path == nullptr || path[0] == '\0') return -1;
    std::vector<std::string> parts = SplitPath(path);
    std::string written = JoinPath(parts);
    if (Exists(written)) {
        out = written;
        return 0;
    }
    std::string resolved;
    int walked = Walk(parts, false, resolved);
    // A name a listing still holds may be gone (removed, renamed in case
    // only): trust only what exists now, and look again through listings of
    // folders that changed.
    if (walked == 0 && !Exists(resolved)) walked = Walk(parts, true, resolved);
    if (walked != 0 || !Exists(resolved)) {
        out = written;
        return -1;
    }
    out = resolved;
    return 0;
}

void ForgetFolderListings() { Listings().clear(); }

int FolderListingReads() { return listingReads; }
