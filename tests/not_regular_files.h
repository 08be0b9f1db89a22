// not_regular_files.h -- a FIFO, a folder and a device named where a chart
// names a key sound, an image, a movie or the chart itself: every load of a
// kit refuses them at once. Each load runs in a child process under a time
// limit, so a load that blocks fails its case instead of stalling the run.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ostream>
#include <string>
#include <tuple>

#include "platform/kit.h"
#include "tests/child_process.h"
#include "tests/kit_test_files.h"

// One load of the kit and the result that means "refused".
struct KitLoadCase {
    const char* name;
    const char* file;  // the name the chart would give
    int (*load)(const char* path);
    int refused;
};

inline void PrintTo(const KitLoadCase& c, std::ostream* out) { *out << c.name; }

inline int LoadGrid(const char* path) {
    int handles[4];
    return KitLoadImageGrid(path, 4, 2, 2, 1, 1, handles, 0);
}

inline const KitLoadCase kitLoadCases[] = {
    {"KeySound", "key.wav", [](const char* p) { return KitLoadSound(p, 3, -1); }, -1},
    {"Image", "back.png", [](const char* p) { return KitLoadImage(p, 0); }, -1},
    {"ImageGrid", "cells.png", LoadGrid, -1},
    {"Movie", "movie.ogv", [](const char* p) { return KitLoadImage(p, 0); }, -1},
    {"ChartFile", "song.bms", [](const char* p) { return KitOpenFile(p, 0); }, 0},
};

enum class NotRegular { Fifo, Folder, Device };

inline const char* NameOf(NotRegular kind) {
    switch (kind) {
        case NotRegular::Fifo:
            return "Fifo";
        case NotRegular::Folder:
            return "Folder";
        case NotRegular::Device:
            return "Device";
    }
    return "";
}

inline void PrintTo(NotRegular kind, std::ostream* out) { *out << NameOf(kind); }

// Puts a file of the kind under name in folder; returns its path, or "" when
// it could not be made. The device is /dev/zero behind a link, so that its
// name still reads as the chart gives it (and a read never ends).
inline std::string MakeNotRegular(const KitTempFolder& folder, NotRegular kind,
                                  const std::string& name) {
    std::string path = folder.Path(name);
    int made = -1;
    switch (kind) {
        case NotRegular::Fifo:
            made = mkfifo(path.c_str(), 0600);
            break;
        case NotRegular::Folder:
            made = mkdir(path.c_str(), 0700);
            break;
        case NotRegular::Device:
            made = symlink("/dev/zero", path.c_str());
            break;
    }
    return made == 0 ? path : "";
}

using NotRegularParam = std::tuple<KitLoadCase, NotRegular>;

inline std::string NotRegularCaseName(const ::testing::TestParamInfo<NotRegularParam>& info) {
    return std::string(std::get<0>(info.param).name) + "From" + NameOf(std::get<1>(info.param));
}

// Makes the file, starts the kit in a child with startKit, then gives the
// load one second. Fails the test when the load blocked or did not refuse.
inline void ExpectRefusedAtOnce(const NotRegularParam& param, void (*startKit)()) {
    const KitLoadCase& load = std::get<0>(param);
    KitTempFolder folder;
    std::string path = MakeNotRegular(folder, std::get<1>(param), load.file);
    ASSERT_FALSE(path.empty());
    ChildRun run = RunInChild(
        [&] {
            startKit();
            ChildReady();
            int result = load.load(path.c_str());
            ChildDone();
            return result == load.refused ? 0 : 1;
        },
        1000, 30000);
    EXPECT_TRUE(run.ended) << "the load still blocked after a second" << run.errors;
    if (run.ended) {
        EXPECT_EQ(run.exitCode, 0) << "the load did not refuse" << run.errors;
    }
}

#define INSTANTIATE_NOT_REGULAR_CASES(suite)                                              \
    INSTANTIATE_TEST_SUITE_P(                                                             \
        NotRegular, suite,                                                                \
        ::testing::Combine(                                                               \
            ::testing::ValuesIn(kitLoadCases),                                            \
            ::testing::Values(NotRegular::Fifo, NotRegular::Folder, NotRegular::Device)), \
        NotRegularCaseName)
