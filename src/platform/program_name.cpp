/*
 * Keeps one shared name; setting it can invalidate pointers programName returned earlier.
 */
#include "platform/program_name.h"

namespace {
std::string& name() {
  static std::string n = "kalvora";
  return n;
}
}  // namespace

const char* programName() { return name().c_str(); }

void setProgramName(const std::string& n) {
  if (!n.empty()) name() = n;
}
