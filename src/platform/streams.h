#pragma once
// Plain files as byte streams. A short read is a read error: "Error reading from stream" on
// stderr and the program ends with status -1.
//
// A file opened for writing is written under a temporary name beside its place and renamed over
// it only by a successful closeStream, so a failure never leaves half a file there and never
// harms a file that stood there before. A write stream dropped without closeStream (the program
// ended while writing) leaves nothing behind.
#include <cstdint>
#include <memory>
#include <string>

struct Stream;
using StreamPtr = std::shared_ptr<Stream>;

StreamPtr openReadStream(const std::string& path);   // null when the file cannot be opened
StreamPtr openWriteStream(const std::string& path);  // null when the file cannot be created
uint8_t readUInt8(const StreamPtr& stream);
int32_t readInt32(const StreamPtr& stream);  // little-endian
void writeUInt8(const StreamPtr& stream, int value);  // low 8 bits
void writeInt32(const StreamPtr& stream, int32_t value);
bool endOfStream(const StreamPtr& stream);
// Closes the file. For a write stream, true only when every byte reached the file at its place;
// on false the place is as it was before the stream was opened.
bool closeStream(const StreamPtr& stream);
