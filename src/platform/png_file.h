#pragma once
// PNG files of pixmaps, for golden pictures, snapshots and dumps of the generated images.
// Written whole or not at all (files/atomic_file.h).
#include <optional>
#include <string>

#include "platform/canvas/pixmap.h"

// Writes the 0xAARRGGBB pixels as they are, as an RGBA picture with straight alpha.
bool writePngRgba(const std::string& path, const Pixmap& pixmap);
// Writes red, green and blue only; the alpha byte is dropped.
bool writePngRgb(const std::string& path, const Pixmap& pixmap);
// Reads any PNG as 0xAARRGGBB pixels with straight alpha (opaque when it has none).
std::optional<Pixmap> readPng(const std::string& path);
