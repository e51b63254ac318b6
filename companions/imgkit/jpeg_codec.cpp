#include <cstdio>

// The library's headers need <cstdio> before them, and its "boolean" before the one of <windows.h>.
#include <jpeglib.h>

#include "companions/imgkit/codecs.h"
#include "platform/win/scope.h"

namespace {

// With the colour kept at full resolution too, small print and thin coloured lines stay sharp.
constexpr int kQuality = 92;

// A block of 8 x 8 pixels costs at least one bit.
constexpr uint64_t kMaxPixelsPerByte = 8 * 64;

// Each scan of a progressive file goes over the whole picture; real files have about ten.
constexpr int kMaxScans = 64;

[[noreturn]] void Fail(j_common_ptr) {
    throw Malformed("the JPEG library refuses the picture");
}

// Damaged data is only a warning to the library, which would go on with grey.
void FailOnWarning(j_common_ptr codec, int level) {
    if (level < 0) Fail(codec);
}

void LimitScans(j_common_ptr codec) {
    if (reinterpret_cast<j_decompress_ptr>(codec)->input_scan_number > kMaxScans) Fail(codec);
}

jpeg_error_mgr ThrowingErrors() {
    jpeg_error_mgr errors;
    jpeg_std_error(&errors);
    errors.error_exit = Fail;
    errors.emit_message = FailOnWarning;
    return errors;
}

class Destination : public jpeg_destination_mgr {
public:
    Destination() : jpeg_destination_mgr{} {
        init_destination = [](j_compress_ptr codec) { Grow(codec); };
        empty_output_buffer = Grow;
        term_destination = [](j_compress_ptr) {};
    }

    ByteBuffer Finish() {
        bytes_.resize(bytes_.size() - free_in_buffer);
        return std::move(bytes_);
    }

private:
    static auto Grow(j_compress_ptr codec) -> decltype(codec->dest->empty_output_buffer(codec)) {
        auto& self = *static_cast<Destination*>(codec->dest);
        const size_t used = self.bytes_.size();
        self.free_in_buffer = used + 4096;
        self.bytes_.resize(used + self.free_in_buffer);
        self.next_output_byte = self.bytes_.data() + used;
        return TRUE;
    }

    ByteBuffer bytes_;
};

}  // namespace

ByteBuffer EncodeJpeg(const KXPBitmap& bitmap) {
    RequireSaneSize(bitmap.width, bitmap.height, 24);
    jpeg_error_mgr errors = ThrowingErrors();
    Destination destination;
    jpeg_compress_struct codec{.err = &errors};
    const ScopeExit destroy([&] { jpeg_destroy_compress(&codec); });
    jpeg_create_compress(&codec);

    codec.dest = &destination;
    codec.image_width = bitmap.width;
    codec.image_height = bitmap.height;
    codec.input_components = 3;
    codec.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&codec);
    jpeg_set_quality(&codec, kQuality, TRUE);
    codec.comp_info[0].h_samp_factor = codec.comp_info[0].v_samp_factor = 1;

    jpeg_start_compress(&codec, TRUE);
    ByteBuffer row(RowBytes(bitmap.width, 24));
    for (int y = 0; y < bitmap.height; ++y) {
        ConvertRow(bitmap, y, row);
        JSAMPROW rows = row.data();
        jpeg_write_scanlines(&codec, &rows, 1);
    }
    jpeg_finish_compress(&codec);
    return destination.Finish();
}

OwnedBitmap DecodeJpeg(Bytes file) {
    jpeg_error_mgr errors = ThrowingErrors();
    jpeg_progress_mgr progress{.progress_monitor = LimitScans};
    jpeg_decompress_struct codec{.err = &errors};
    const ScopeExit destroy([&] { jpeg_destroy_decompress(&codec); });
    jpeg_create_decompress(&codec);

    codec.progress = &progress;
    jpeg_mem_src(&codec, file.data(), file.size());
    jpeg_read_header(&codec, TRUE);
    RequireSaneSize(codec.image_width, codec.image_height, 24);
    if (uint64_t{codec.image_width} * codec.image_height > file.size() * kMaxPixelsPerByte) {
        throw Malformed("the file is too short for its picture");
    }

    codec.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&codec);
    OwnedBitmap bitmap(codec.output_width, codec.output_height, 24);
    for (int y = 0; y < bitmap->height; ++y) {
        JSAMPROW rows = bitmap.Row(y).data();
        jpeg_read_scanlines(&codec, &rows, 1);
    }
    jpeg_finish_decompress(&codec);
    return bitmap;
}
