#pragma once
// Whether two paths name the same file, by what the file system says (device and inode), not by
// how they are spelled: "./s.wav", "s.wav", a hard link and a symbolic link are one file.
#include <string>

// False when either cannot be looked up (a file that does not exist yet is no other one).
bool sameFile(const std::string& a, const std::string& b);
