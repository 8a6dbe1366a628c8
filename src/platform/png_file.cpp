/*
 * Converts pixmaps to and from PNG through libpng's simplified API. Both writers reject an empty
 * pixmap, describe its size and layout in a png_image, and pass that with the pixel rows to one
 * shared encoder, which touches the file only once the encoding has succeeded. The reader lets
 * libpng convert what the file holds to the pixmap's layout.
 */
#include "platform/png_file.h"

#include <png.h>

#include <span>
#include <vector>

#include "files/atomic_file.h"

namespace {

// The bytes of a 0xAARRGGBB word in memory on a little-endian machine are B, G, R, A.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "pixel words are read as BGRA bytes");

bool writeAtomically(const std::string& path, png_image& image, const void* buffer, int rowBytes) {
  // The picture is made in memory first: a failed encoding then never touches the disk.
  png_alloc_size_t size = 0;
  // Given no buffer, libpng only reports the size needed, which sizes the vector for the second
  // pass.
  bool encoded = png_image_write_to_memory(&image, nullptr, &size, 0, buffer, rowBytes, nullptr) != 0;
  std::vector<uint8_t> bytes(size);
  encoded = encoded && png_image_write_to_memory(&image, bytes.data(), &size, 0, buffer, rowBytes, nullptr) != 0;
  png_image_free(&image);
  // The second pass sets size to the bytes really written, so only that part goes to the file; an
  // empty result from writeWholeFile counts as success.
  return encoded && writeWholeFile(path, std::span(bytes).first(size)).empty();
}

png_image describe(const Pixmap& pixmap, png_uint_32 format) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(pixmap.width);
  image.height = static_cast<png_uint_32>(pixmap.height);
  image.format = format;
  return image;
}

}  // namespace

bool writePngRgba(const std::string& path, const Pixmap& pixmap) {
  if (pixmap.width <= 0 || pixmap.height <= 0) return false;
  png_image image = describe(pixmap, PNG_FORMAT_BGRA);
  return writeAtomically(path, image, pixmap.pixels.data(), pixmap.width * 4);
}

bool writePngRgb(const std::string& path, const Pixmap& pixmap) {
  if (pixmap.width <= 0 || pixmap.height <= 0) return false;
  std::vector<unsigned char> rgb(pixmap.pixels.size() * 3);
  for (size_t k = 0; k < pixmap.pixels.size(); ++k) {
    const uint32_t p = pixmap.pixels[k];
    // The shifts pick the channels: 0xFF102030 becomes the bytes 0x10, 0x20, 0x30, the order
    // PNG_FORMAT_RGB expects.
    rgb[3 * k] = static_cast<unsigned char>(p >> 16);
    rgb[3 * k + 1] = static_cast<unsigned char>(p >> 8);
    rgb[3 * k + 2] = static_cast<unsigned char>(p);
  }
  png_image image = describe(pixmap, PNG_FORMAT_RGB);
  return writeAtomically(path, image, rgb.data(), pixmap.width * 3);
}

std::optional<Pixmap> readPng(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
  image.format = PNG_FORMAT_BGRA;
  Pixmap pixmap(static_cast<int>(image.width), static_cast<int>(image.height));
  if (!png_image_finish_read(&image, nullptr, pixmap.pixels.data(), pixmap.width * 4, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  return pixmap;
}
