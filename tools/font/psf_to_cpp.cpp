// Converts the printable characters of a gzipped PSF1 8 x 16 console font into a C++ table.
// Glyph index is the character code, as in the console fonts that keep ASCII in place.
//
//   psf_to_cpp FONT.psf.gz OUT.cpp
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <vector>

namespace {
constexpr int firstCode = 32;
constexpr int lastCode = 127;
constexpr int height = 16;

bool readAll(const char* path, std::vector<unsigned char>& out) {
  gzFile file = gzopen(path, "rb");
  if (!file) return false;
  unsigned char buffer[4096];
  int n;
  while ((n = gzread(file, buffer, sizeof buffer)) > 0) out.insert(out.end(), buffer, buffer + n);
  const bool ok = n == 0;
  gzclose(file);
  return ok;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s FONT.psf.gz OUT.cpp\n", argv[0]);
    return 2;
  }
  std::vector<unsigned char> font;
  if (!readAll(argv[1], font)) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  // PSF1 header: magic 0x36 0x04, mode, bytes per glyph (= rows of an 8-pixel-wide glyph).
  const size_t header = 4;
  if (font.size() < header || font[0] != 0x36 || font[1] != 0x04 || font[3] != height ||
      font.size() < header + static_cast<size_t>(lastCode + 1) * height) {
    std::fprintf(stderr, "%s is not a PSF1 font with 8 x %d glyphs\n", argv[1], height);
    return 1;
  }
  std::ofstream out(argv[2], std::ios::trunc);
  out << "// Generated from " << argv[1] << " by psf_to_cpp; do not edit.\n"
      << "#include \"platform/canvas/console_font.h\"\n\n"
      << "const unsigned char consoleFontGlyphs[" << lastCode - firstCode + 1 << "][" << height
      << "] = {\n";
  for (int code = firstCode; code <= lastCode; ++code) {
    out << "    {";
    for (int row = 0; row < height; ++row) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%02x", font[header + code * height + row]);
      out << hex << (row + 1 < height ? ", " : "");
    }
    out << "},  // " << code << "\n";
  }
  out << "};\n";
  out.close();
  return out ? 0 : 1;
}
