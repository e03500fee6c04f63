#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/PngWriter.h"

namespace hm {
namespace {

namespace fs = std::filesystem;

class PngWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("hm_png_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

// Rows written one at a time read back pixel for pixel, top row first; noisy pixels do not
// compress, so the image spans several compressed chunks.
TEST_F(PngWriterTest, RowsReadBackExactly) {
    for (const auto& [w, h] : {std::pair{1, 1}, std::pair{3, 2}, std::pair{300, 120}}) {
        std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4);
        uint32_t x = 12345u;
        for (uint8_t& p : pixels) {
            x ^= x << 13, x ^= x >> 17, x ^= x << 5;
            p = uint8_t(x);
        }
        const std::string path = (dir / "shot.png").string();
        PngWriter png;
        std::string error;
        ASSERT_TRUE(png.Open(path, w, h, &error)) << error;
        for (int y = 0; y < h; ++y) ASSERT_TRUE(png.AddRow(pixels.data() + size_t(y) * size_t(w) * 4));
        ASSERT_TRUE(png.Close(&error)) << error;

        int rw = 0, rh = 0, channels = 0;
        uint8_t* back = stbi_load(path.c_str(), &rw, &rh, &channels, 4);
        ASSERT_NE(back, nullptr) << stbi_failure_reason();
        EXPECT_EQ(rw, w);
        EXPECT_EQ(rh, h);
        EXPECT_EQ(std::vector<uint8_t>(back, back + pixels.size()), pixels) << w << "x" << h;
        stbi_image_free(back);
    }
}

// A file that cannot be made, or an image left short of its rows, is reported naming the file,
// and no partial file stays behind.
TEST_F(PngWriterTest, FailuresNameTheFileAndLeaveNoPartialFile) {
    std::string error;
    PngWriter nowhere;
    const std::string missing = (dir / "no" / "such" / "dir.png").string();
    EXPECT_FALSE(nowhere.Open(missing, 4, 4, &error));
    EXPECT_NE(error.find(missing), std::string::npos) << error;

    const std::string path = (dir / "short.png").string();
    {
        PngWriter png;
        ASSERT_TRUE(png.Open(path, 2, 3, &error));
        const uint8_t row[8] = {};
        ASSERT_TRUE(png.AddRow(row));
        error.clear();
        EXPECT_FALSE(png.Close(&error));
        EXPECT_NE(error.find(path), std::string::npos) << error;
    }
    EXPECT_FALSE(fs::exists(path));
}

}  // namespace
}  // namespace hm
