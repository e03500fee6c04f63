/*
 * Gives a test its own copy of the shipped JSON tables in the temp folder, so it can damage them
 * without touching the originals. The constructor copies the files, the read and write methods
 * work on that copy, and the destructor deletes it. ShippedTable is the exception: it reads the
 * originals.
 */
#include "tests/game/core/data/ContentDir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace hm::test {

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string,
// which the JSON parser then rejects with an exception.
std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

ContentDir::ContentDir() {
    // The test info is null outside a running test, so an object of this class must be created
    // while a test runs.
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    // Names of parameterised tests contain slashes, which would turn into subfolders. The cast is
    // needed because isalnum is undefined for negative char values.
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    // The process id keeps parallel runs apart and the test name keeps tests apart. Two objects
    // alive in the same test would share one folder, and the second would wipe the first.
    root_ = fs::temp_directory_path() / ("hm_content_" + std::to_string(::getpid()) + "_" + name);
    fs::remove_all(root_);
    fs::create_directories(root_ / "data");
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(HM_CONTENT_DIR) / "data")) {
        if (entry.path().extension() == ".json")
            fs::copy_file(entry.path(), root_ / "data" / entry.path().filename());
    }
}

ContentDir::~ContentDir() {
    fs::remove_all(root_);
}

nlohmann::json ContentDir::Read(const std::string& file) const {
    return nlohmann::json::parse(ReadText(file));
}

// Rewrites the whole file with two-space indentation and sorted keys, so the original layout is
// lost. Use WriteText where line or column positions matter.
void ContentDir::Write(const std::string& file, const nlohmann::json& table) const {
    WriteText(file, table.dump(2));
}

std::string ContentDir::ReadText(const std::string& file) const {
    return Slurp(root_ / "data" / file);
}

void ContentDir::WriteText(const std::string& file, const std::string& text) const {
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // caller loads it.
    std::ofstream(root_ / "data" / file, std::ios::binary | std::ios::trunc) << text;
}

void ContentDir::Remove(const std::string& file) const {
    fs::remove(root_ / "data" / file);
}

nlohmann::json ShippedTable(const std::string& file) {
    return nlohmann::json::parse(Slurp(fs::path(HM_CONTENT_DIR) / "data" / file));
}

}  // namespace hm::test
