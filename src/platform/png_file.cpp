/*
 * Converts pixmaps to and from PNG through libpng's simplified API. Both writers refuse empty
 * pixmaps, describe their pixel layout to libpng and share one routine that puts the finished file
 * in place. The reader lets libpng convert what it finds to the pixmap's own layout. Failure shows
 * only as false or an empty optional.
 */
#include "platform/png_file.h"

#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// The bytes of a 0xAARRGGBB word in memory on a little-endian machine are B, G, R, A.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "pixel words are read as BGRA bytes");

bool writeAtomically(const std::string& path, png_image& image, const void* buffer, int rowBytes) {
  // mkstemp overwrites the X's in this string, so it then holds the real name; being in the
  // target's directory keeps the rename within one filesystem.
  std::string temporary = path + ".XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) return false;
  FILE* file = fdopen(fd, "wb");
  if (!file) {
    close(fd);
    std::remove(temporary.c_str());
    return false;
  }
  const bool written = png_image_write_to_stdio(&image, file, 0, buffer, rowBytes, nullptr) != 0;
  // The data must reach the disk before the rename, or a crash could leave the target's name on an
  // incomplete file.
  const bool flushed = std::fflush(file) == 0 && fsync(fileno(file)) == 0;
  // Closed even after a failed write, since the stream now owns the descriptor.
  const bool closed = std::fclose(file) == 0;
  png_image_free(&image);
  // mkstemp makes the file private; a picture is an ordinary file.
  if (written && flushed && closed && chmod(temporary.c_str(), 0644) == 0 &&
      std::rename(temporary.c_str(), path.c_str()) == 0)
    return true;
  std::remove(temporary.c_str());
  return false;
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
    // 0xFF102030 becomes the bytes 10, 20, 30 in hex.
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
  // Set between the two calls: the header has given the size, and finish_read converts to this
  // format.
  image.format = PNG_FORMAT_BGRA;
  Pixmap pixmap(static_cast<int>(image.width), static_cast<int>(image.height));
  if (!png_image_finish_read(&image, nullptr, pixmap.pixels.data(), pixmap.width * 4, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  return pixmap;
}
