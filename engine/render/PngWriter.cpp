/*
 * Streams an image to disk. Open writes the signature and header, AddRow feeds zlib one row,
 * Deflate cuts the compressed stream into IDAT chunks and Close ends it; the calls must come in
 * that order, with exactly height rows. A failed chunk write sets failed_, after which rows are
 * refused and Close fails.
 */
#include "engine/render/PngWriter.h"

#include <cstring>

namespace hm {
namespace {

// PNG stores integers with the most significant byte first, whatever the machine's own order.
void PutBigEndian(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}

constexpr size_t kOutSize = 64 * 1024;  // one IDAT chunk's most

}  // namespace

PngWriter::~PngWriter() {
    if (zsOpen_) deflateEnd(&zs_);
    // Close clears file_, so a file still open here is unfinished and is deleted.
    if (file_) {
        std::fclose(file_);
        std::remove(path_.c_str());
    }
}

bool PngWriter::Open(const std::string& path, int width, int height, std::string* error) {
    path_ = path;
    width_ = width;
    height_ = height;
    if (width <= 0 || height <= 0 || !(file_ = std::fopen(path.c_str(), "wb"))) {
        if (error) *error = "could not write " + path;
        return false;
    }
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    uint8_t header[13] = {};
    PutBigEndian(header, uint32_t(width));
    PutBigEndian(header + 4, uint32_t(height));
    header[8] = 8;  // bits a channel
    header[9] = 6;  // RGBA
    if (std::fwrite(kSignature, 1, sizeof kSignature, file_) != sizeof kSignature ||
        !Chunk("IHDR", header, sizeof header) || deflateInit(&zs_, Z_DEFAULT_COMPRESSION) != Z_OK)
        return Fail(error);
    zsOpen_ = true;
    // PNG puts a filter byte before each row: 100 pixels need 401 bytes.
    row_.resize(size_t(width) * 4 + 1);
    out_.resize(kOutSize);
    zs_.next_out = out_.data();
    zs_.avail_out = uInt(out_.size());
    return true;
}

bool PngWriter::AddRow(const uint8_t* rgba) {
    if (!zsOpen_ || failed_ || rows_ >= height_) return false;
    row_[0] = 0;  // no filter
    std::memcpy(row_.data() + 1, rgba, row_.size() - 1);
    zs_.next_in = row_.data();
    zs_.avail_in = uInt(row_.size());
    ++rows_;
    return Deflate(Z_NO_FLUSH);
}

bool PngWriter::Close(std::string* error) {
    if (!zsOpen_ || failed_ || rows_ != height_ || !Deflate(Z_FINISH) || !Chunk("IEND", nullptr, 0))
        return Fail(error);
    deflateEnd(&zs_);
    zsOpen_ = false;
    // Closing flushes the last buffered bytes, so a full disk may show only here.
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!closed) {
        std::remove(path_.c_str());
        if (error) *error = "could not write " + path_;
    }
    return closed;
}

// Runs the compressor over its input; each full output buffer (and the rest, at the finish)
// becomes an IDAT chunk.
bool PngWriter::Deflate(int flush) {
    for (;;) {
        const int r = deflate(&zs_, flush);
        if (r == Z_STREAM_ERROR) return false;
        const bool finished = r == Z_STREAM_END;
        if (zs_.avail_out == 0 || (finished && zs_.avail_out < out_.size())) {
            if (!Chunk("IDAT", out_.data(), out_.size() - zs_.avail_out)) return false;
            zs_.next_out = out_.data();
            zs_.avail_out = uInt(out_.size());
        }
        if (finished) return true;
        // Output zlib still holds comes out in a later call, so a row may well write no chunk.
        if (flush == Z_NO_FLUSH && zs_.avail_in == 0 && zs_.avail_out > 0) return true;
    }
}

bool PngWriter::Chunk(const char type[4], const uint8_t* data, size_t size) {
    uint8_t head[8];
    PutBigEndian(head, uint32_t(size));
    std::memcpy(head + 4, type, 4);
    // The checksum covers the type and the data but not the length, hence the start at head + 4.
    uLong crc = crc32(0L, head + 4, 4);
    // Given a null buffer, crc32 returns its starting value and would lose the type's checksum, so
    // the empty IEND skips this.
    if (size) crc = crc32(crc, data, uInt(size));
    uint8_t tail[4];
    PutBigEndian(tail, uint32_t(crc));
    if (std::fwrite(head, 1, 8, file_) != 8 || (size && std::fwrite(data, 1, size, file_) != size) ||
        std::fwrite(tail, 1, 4, file_) != 4) {
        failed_ = true;
        return false;
    }
    return true;
}

bool PngWriter::Fail(std::string* error) {
    failed_ = true;
    if (error) *error = "could not write " + path_;
    return false;
}

}  // namespace hm
