/*
 * Ties a store to a folder named after the process and the running test, so construct it inside a
 * test.
 */
#include "tests/support/TempStore.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <string>

namespace hm::test {

namespace fs = std::filesystem;

TempStore::TempStore() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    // A parameterized name's '/' would nest folders: Suite/0 becomes Suite_0.
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    dir_ = fs::temp_directory_path() / ("hm_store_" + std::to_string(::getpid()) + "_" + name);
    fs::remove_all(dir_);
    store_ = KeyValueStore::Open(dir_);
}

TempStore::~TempStore() {
    store_.reset();
    fs::remove_all(dir_);
}

void TempStore::Reopen() {
    // Destroyed first, so two stores never share the folder.
    store_.reset();
    store_ = KeyValueStore::Open(dir_);
}

}  // namespace hm::test
