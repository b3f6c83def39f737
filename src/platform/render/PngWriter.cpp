/*
 * Encodes an RGB24 surface as an 8-bit RGB PNG into a file that stays the caller's to close. Write
 * creates the libpng structures and frees them on every outcome, WriteRows makes the encoding
 * calls, and OnError stores the first message in the caller's string before jumping back into
 * WriteRows.
 */
#include "platform/render/PngWriter.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>

namespace pellora {

namespace {
// libpng reports errors by longjmp: nothing with a destructor lives between setjmp and the calls.
void OnError(png_structp png, png_const_charp message) {
    auto* error = static_cast<std::string*>(png_get_error_ptr(png));
    if (error->empty()) *error = message;
    // libpng requires that an error handler does not return.
    png_longjmp(png, 1);
}
void OnWarning(png_structp, png_const_charp) {}

bool WriteRows(png_structp png, png_infop info, const SDL_Surface* rgb, std::FILE* out) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, out);
    png_set_compression_level(png, Z_BEST_SPEED);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_IHDR(png, info, static_cast<png_uint_32>(rgb->w), static_cast<png_uint_32>(rgb->h), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    const auto* row = static_cast<const png_byte*>(rgb->pixels);
    // Steps by pitch because SDL may pad rows: 5 pixels hold 15 bytes but can take 16.
    for (int y = 0; y < rgb->h; ++y, row += rgb->pitch) png_write_row(png, row);
    png_write_end(png, info);
    return true;
}
}  // namespace

bool PngWriter::Write(const SDL_Surface* rgb, std::FILE* out, std::string& error) {
    if (!rgb || rgb->format->format != SDL_PIXELFORMAT_RGB24) {
        error = "not an RGB picture";
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, OnError, OnWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = png && info && WriteRows(png, info, rgb, out);
    if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
    // A failed info allocation brings no message of its own.
    if (!ok && error.empty()) error = "cannot write PNG";
    return ok;
}

}  // namespace pellora
