#pragma once
// Plain files as byte streams. A short read is a read error: "Error reading from stream" on
// stderr and the program ends with status -1.
#include <cstdint>
#include <memory>
#include <string>

struct Stream;
using StreamPtr = std::shared_ptr<Stream>;

StreamPtr openReadStream(const std::string& path);   // null when the file cannot be opened
StreamPtr openWriteStream(const std::string& path);  // created or emptied; null when impossible
uint8_t readUInt8(const StreamPtr& stream);
int32_t readInt32(const StreamPtr& stream);  // little-endian
void writeUInt8(const StreamPtr& stream, int value);  // low 8 bits
void writeInt32(const StreamPtr& stream, int32_t value);
bool endOfStream(const StreamPtr& stream);
void closeStream(const StreamPtr& stream);
