// kit_test_files.h -- a temporary folder for the platform tests, removed with
// everything in it when the test ends.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/common/path_resolve.h"

class KitTempFolder {
public:
    KitTempFolder() {
        char name[] = "/tmp/vindaro_kit_XXXXXX";
        if (mkdtemp(name) != nullptr) path_ = name;
    }
    ~KitTempFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
        ForgetFolderListings();
    }
    KitTempFolder(const KitTempFolder&) = delete;
    KitTempFolder& operator=(const KitTempFolder&) = delete;

    // The full path of a name inside the folder.
    std::string Path(const std::string& relative) const { return path_ + "/" + relative; }

    // Writes bytes as they stand, making the folders on the way.
    std::string Write(const std::string& relative, const std::string& bytes) const {
        std::filesystem::path full = Path(relative);
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary | std::ios::trunc) << bytes;
        return full.string();
    }

    std::string MakeFolder(const std::string& relative) const {
        std::filesystem::create_directories(Path(relative));
        return Path(relative);
    }

private:
    std::string path_;
};

// A file of tests/data/kit in the source tree.
inline std::string KitFixture(const std::string& name) {
    const char* root = getenv("VINDARO_SOURCE_DIR");
    return std::string(root != nullptr ? root : ".") + "/tests/data/kit/" + name;
}

// A file's bytes as they stand ("" when it cannot be read).
inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
