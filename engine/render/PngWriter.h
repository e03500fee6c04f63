#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <zlib.h>

namespace hm {

// Writes an RGBA PNG a row at a time, top row first, compressing as it goes: a screenshot never
// holds a second copy of the frame, only a strip of rows and the compressor's window.
class PngWriter {
public:
    PngWriter() = default;
    ~PngWriter();
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;

    // Creates the file and writes the header; false (with error naming the file) when it cannot.
    bool Open(const std::string& path, int width, int height, std::string* error = nullptr);
    // One row of width RGBA pixels.
    bool AddRow(const uint8_t* rgba);
    // Ends the image after its last row; false when a write failed or rows are missing, and
    // then the partial file is removed.
    bool Close(std::string* error = nullptr);

private:
    bool Deflate(int flush);
    bool Chunk(const char type[4], const uint8_t* data, size_t size);
    bool Fail(std::string* error);

    std::string path_;
    FILE* file_ = nullptr;
    z_stream zs_{};
    bool zsOpen_ = false;
    bool failed_ = false;
    int width_ = 0, height_ = 0, rows_ = 0;
    std::vector<uint8_t> row_, out_;
};

}  // namespace hm
