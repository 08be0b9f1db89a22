// front_temp_folder.h -- a fresh working folder for the start-up and selection
// tests, with helpers that write the game's files into it.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/common/path_resolve.h"

// Makes a temporary folder the working folder for its lifetime; the game's
// relative paths ("files/music.txt", song folders) then land inside it.
class TempWorkingFolder {
public:
    TempWorkingFolder() {
        previous_ = std::filesystem::current_path();
        char name[] = "/tmp/vindaro_front_XXXXXX";
        if (mkdtemp(name) == nullptr) std::abort();
        path_ = name;
        std::filesystem::current_path(path_);
        std::filesystem::create_directories("files");
    }
    ~TempWorkingFolder() {
        std::filesystem::current_path(previous_);
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
        ForgetFolderListings();
    }
    TempWorkingFolder(const TempWorkingFolder&) = delete;
    TempWorkingFolder& operator=(const TempWorkingFolder&) = delete;

    // Writes bytes as they stand to a path relative to the folder.
    void Write(const std::string& relative, const std::string& bytes) const {
        std::filesystem::path full = path_ / relative;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary | std::ios::trunc) << bytes;
        // The kits cache folder listings; a new file must be seen.
        ForgetFolderListings();
    }

    // Copies a folder of the source tree (relative to it) with its files to a
    // path relative to the folder.
    void CopyFromSource(const std::string& source, const std::string& relative) const {
        const char* root = std::getenv("VINDARO_SOURCE_DIR");
        std::filesystem::path from = std::filesystem::path(root != nullptr ? root : ".") / source;
        if (!from.is_absolute()) from = previous_ / from;
        std::filesystem::create_directories(path_ / relative);
        std::filesystem::copy(from, path_ / relative,
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        ForgetFolderListings();
    }

    void Remove(const std::string& relative) const {
        std::filesystem::remove(path_ / relative);
        ForgetFolderListings();
    }

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

// The song list from its lines, each ended with CR LF.
inline std::string MusicListText(std::initializer_list<std::string> lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}
