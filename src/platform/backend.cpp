#include "platform/backend.h"

#include <cstdio>
#include <cstdlib>

namespace {
Backend* current = nullptr;
}

void setBackend(Backend* b) { current = b; }

Backend& backend() {
  if (current == nullptr) {
    std::fputs("kalvora: no platform backend has been set\n", stderr);
    std::abort();
  }
  return *current;
}
