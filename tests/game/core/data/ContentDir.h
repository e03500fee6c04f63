#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace hm::test {

// A scratch copy of the shipped data files that a test may break.
class ContentDir {
public:
    ContentDir();
    ~ContentDir();
    ContentDir(const ContentDir&) = delete;
    ContentDir& operator=(const ContentDir&) = delete;

    const std::filesystem::path& path() const { return root_; }
    // file is relative to the data folder, for example "products.json".
    nlohmann::json Read(const std::string& file) const;
    void Write(const std::string& file, const nlohmann::json& table) const;
    std::string ReadText(const std::string& file) const;
    void WriteText(const std::string& file, const std::string& text) const;
    void Remove(const std::string& file) const;

private:
    std::filesystem::path root_;
};

// The shipped data tables, parsed without the game's loader.
nlohmann::json ShippedTable(const std::string& file);

}  // namespace hm::test
