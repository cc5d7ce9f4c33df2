#pragma once
// Running the real program from an end-to-end test: a fresh folder of the test's own, a command
// line run inside it with its output caught in a file, and files read back whole.
//
//   dir_ = e2e::freshTestFolder(TILEFALL_E2E_WORK_DIR);
//   e2e::RunResult r = e2e::runInFolder(dir_, "'" + std::string(TILEFALL_RUNNER) + "' --headless ...");

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace e2e {

// `root`/`name` (the running test's name when empty), emptied of an earlier run and created.
inline std::filesystem::path freshTestFolder(const std::filesystem::path& root,
                                             const std::string& name = "") {
    const std::filesystem::path dir =
        root / (name.empty() ? ::testing::UnitTest::GetInstance()->current_test_info()->name() : name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// The file's bytes; "" when it cannot be read.
inline std::string readWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct RunResult {
    int exitCode = -1;   // -1 when the command did not exit by itself
    std::string output;  // stdout and stderr together
};

// Runs the shell command line `command` with `folder` as its working folder; its output goes to
// `folder`/`outputName` and is read back.
inline RunResult runInFolder(const std::filesystem::path& folder, const std::string& command,
                             const std::string& outputName = "output.txt") {
    const std::filesystem::path out = folder / outputName;
    const std::string line = "cd '" + folder.string() + "' && " + command + " > '" + out.string() + "' 2>&1";
    const int status = std::system(line.c_str());
    RunResult r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.output = readWholeFile(out);
    return r;
}

}  // namespace e2e
