/*
 * Writes a byte vector to a side file, then renames it over the target.
 */
#include "output_file.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace songmaker {

bool writeFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  const std::string temporary = path + ".part";
  {
    // The enclosing block closes the stream before the rename, since some platforms refuse to
    // rename an open file.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
      out.close();
      std::remove(temporary.c_str());
      return false;
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  if (error) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace songmaker
