// Placeholder until the streams are built.
#include "platform/streams.h"

StreamPtr openReadStream(const std::string&) { return nullptr; }
StreamPtr openWriteStream(const std::string&) { return nullptr; }
uint8_t readUInt8(const StreamPtr&) { return 0; }
int32_t readInt32(const StreamPtr&) { return 0; }
void writeUInt8(const StreamPtr&, int) {}
void writeInt32(const StreamPtr&, int32_t) {}
bool endOfStream(const StreamPtr&) { return true; }
void closeStream(const StreamPtr&) {}
