// The output files (output/output_files.cpp): whole or not at all, no
// temporary file left behind, and each error naming its path and the
// system's reason.
#include "sweep/output/output_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace hairpin::sweep {
namespace {

namespace fs = std::filesystem;

std::string read_all(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class OutputFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("output_files_test_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string path(const char* name) const { return (dir_ / name).string(); }
    // The names in the folder: no temporary file among them.
    std::size_t entries() const {
        std::size_t n = 0;
        for (const auto& entry : fs::directory_iterator(dir_)) n += entry.path().filename().string().front() != '.';
        for (const auto& entry : fs::directory_iterator(dir_)) {
            EXPECT_NE(entry.path().filename().string().front(), '.') << "left behind: " << entry.path();
        }
        return n;
    }
    fs::path dir_;
};

TEST_F(OutputFiles, AllAreWrittenAtCommit) {
    {
        std::ofstream old(path("b.json"));
        old << "old";
    }
    PendingOutputs outputs;
    ASSERT_TRUE(outputs.add(path("a.csv"), [](std::ostream& out) { out << "a,b\n1,2\n"; }));
    ASSERT_TRUE(outputs.add(path("b.json"), [](std::ostream& out) { out << "{}\n"; }));
    // Nothing is in place before commit(): the new file is not there, the
    // old one unchanged.
    EXPECT_FALSE(fs::exists(path("a.csv")));
    EXPECT_EQ(read_all(path("b.json")), "old");
    ASSERT_TRUE(outputs.commit()) << outputs.error();
    EXPECT_EQ(read_all(path("a.csv")), "a,b\n1,2\n");
    EXPECT_EQ(read_all(path("b.json")), "{}\n");
    EXPECT_EQ(entries(), 2u);
}

TEST_F(OutputFiles, ErrorsNameThePathAndTheReason) {
    struct Row {
        const char* label;
        std::string path;
        std::string error;
    } rows[] = {
        {"a folder that does not exist", path("no/such.csv"), path("no/such.csv") + ": cannot be written: No such file or directory"},
        {"a folder", dir_.string(), dir_.string() + ": cannot be written: Is a directory"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        PendingOutputs outputs;
        EXPECT_FALSE(outputs.add(row.path, [](std::ostream& out) { out << "x"; }));
        EXPECT_EQ(outputs.error(), row.error);
    }
    EXPECT_EQ(entries(), 0u);
}

// A device that fails while written: the files written before it are not
// put in place, their temporaries are removed, and the error says why.
TEST_F(OutputFiles, AFailureLeavesEveryFileAsItWas) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    {
        std::ofstream old(path("keep.csv"));
        old << "old";
    }
    PendingOutputs outputs;
    ASSERT_TRUE(outputs.add(path("keep.csv"), [](std::ostream& out) { out << "new"; }));
    ASSERT_TRUE(outputs.add("/dev/full", [](std::ostream& out) { out << std::string(1 << 17, 'x'); }));
    EXPECT_FALSE(outputs.commit());
    EXPECT_EQ(outputs.error(), "/dev/full: cannot be written: No space left on device");
    EXPECT_EQ(read_all(path("keep.csv")), "old");
    EXPECT_EQ(entries(), 1u);
}

}  // namespace
}  // namespace hairpin::sweep
