// chart_test_support.h -- a temporary working folder with the note images,
// chart files written from lines, and the chart passes run on them.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "chart/chart_data.h"
#include "chart/chart_load.h"
#include "platform/common/path_resolve.h"
#include "platform/kit.h"
#include "platform/scripted/script.h"

namespace chart_test {

namespace fs = std::filesystem;

// The folder of the chart fixtures in the source tree.
inline fs::path FixtureDir() {
    const char* source = std::getenv("VINDARO_SOURCE_DIR");
    fs::path root = source != nullptr ? fs::path(source) : fs::current_path();
    return root / "tests" / "data" / "chart";
}

// Each test runs in a fresh temporary folder holding files/pic with the four
// note and bar-line images, on a fresh running kit.
class ChartTest : public testing::Test {
protected:
    void SetUp() override {
        fixtures_ = fs::absolute(FixtureDir());
        home_ = fs::current_path();
        std::string pattern = (fs::temp_directory_path() / "vindaro_chart_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        fs::create_directories(dir_ / "files" / "pic");
        for (const char* name : {"white.png", "blue.png", "scr.png", "line.png"}) {
            fs::copy_file(fixtures_ / "pic" / name, dir_ / "files" / "pic" / name);
        }
        fs::current_path(dir_);
        ScriptReset();
        ASSERT_EQ(KitInit(), 0);
    }

    void TearDown() override {
        chart_.reset();
        KitEnd();
        ScriptReset();
        fs::current_path(home_);
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    // A new record; its constructor's calls are cleared from the record.
    ChartData& NewChart(double highSpeed = 1.0) {
        chart_ = std::make_unique<ChartData>();
        chart_->highSpeed = highSpeed;
        ScriptClearCalls();
        return *chart_;
    }

    // Writes text to path under the working folder.
    void WriteFile(const std::string& path, const std::string& text) {
        fs::path full = dir_ / path;
        fs::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary) << text;
        ForgetFolderListings();
    }

    // Copies a fixture of tests/data/chart to path under the working folder.
    void CopyFixture(const std::string& fixture, const std::string& path) {
        fs::path full = dir_ / path;
        fs::create_directories(full.parent_path());
        fs::copy_file(fixtures_ / fixture, full, fs::copy_options::overwrite_existing);
        ForgetFolderListings();
    }

    // The lines as a chart file with CR LF line ends.
    void WriteChart(const std::string& path, const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines) text += line + "\r\n";
        WriteFile(path, text);
    }

    // The first pass over path.
    void FirstPass(ChartData& chart, const std::string& path) {
        int file = KitOpenFile(path.c_str(), 0);
        ReadMeasureLengths(chart, file);
        KitCloseFile(file);
    }

    // Both passes over the lines, without the media and the screens.
    void ReadLines(ChartData& chart, const std::vector<std::string>& lines,
                   const char* folder = "") {
        WriteChart("chart.bms", lines);
        FirstPass(chart, "chart.bms");
        int file = KitOpenFile("chart.bms", 0);
        ReadChartLines(chart, file, folder);
        KitCloseFile(file);
    }

    // The whole load of the file at path, as the play runs it.
    int LoadFile(ChartData& chart, const std::string& path, const char* folder) {
        FirstPass(chart, path);
        int file = KitOpenFile(path.c_str(), 0);
        int result = chart.LoadChart(file, folder);
        KitCloseFile(file);
        return result;
    }

    int Load(ChartData& chart, const std::vector<std::string>& lines, const char* folder = "") {
        WriteChart("chart.bms", lines);
        return LoadFile(chart, "chart.bms", folder);
    }

    fs::path dir_, home_, fixtures_;
    std::unique_ptr<ChartData> chart_;
};

// The lane positions of one lane, in row order.
inline std::vector<int> LanePositions(const ChartData& chart, int lane) {
    std::vector<int> positions;
    for (int k = 0; k < chart.laneNoteCount[lane]; k++) {
        positions.push_back(chart.noteRows[k].lanePos[lane]);
    }
    return positions;
}

// The hi-speed that steps presses of S leave from 1.3 on the selection
// screen: each takes 0.1 off a running double, so three steps leave
// 0.9999999999999999 and four 0.8999999999999999, not 1.0 and 0.9.
inline double HighSpeedStepsDown(int steps) {
    double h = 1.3;
    for (int i = 0; i < steps; i++) h -= 0.1;
    return h;
}

// Six steps of -0.1 from 1.3, as the selection screen produces 0.7: the
// hi-speed at which a note and its bar line lie a pixel apart.
inline double HighSpeedSevenTenths() { return HighSpeedStepsDown(6); }

}  // namespace chart_test
