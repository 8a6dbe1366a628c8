#include "audio/song_tags.h"

#include <taglib/apetag.h>
#include <taglib/flacfile.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/infotag.h>
#include <taglib/mpegfile.h>
#include <taglib/opusfile.h>
#include <taglib/tpropertymap.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/xiphcomment.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "audio/audio_format.h"

namespace {

// The file's tags in the order a field is looked for: where a file carries two tag formats, the
// richer, Unicode-capable one first (ID3v2 before APE before ID3v1; RIFF INFO is the fallback of
// WAV, Vorbis comments the native tag of FLAC). Each is read through its own type, which keeps
// every value of a field given more than once.
using Tags = std::vector<TagLib::PropertyMap>;

template <typename File>
std::unique_ptr<File> open(const std::string& path) {
  auto file = std::make_unique<File>(path.c_str(), false);  // the tags only, no audio properties
  return file->isValid() ? std::move(file) : nullptr;
}

Tags readTags(const std::string& path) {
  Tags tags;
  switch (audioFormatOfFile(path)) {
    case AudioFormat::mp3:
      if (auto f = open<TagLib::MPEG::File>(path)) {
        if (f->hasID3v2Tag()) tags.push_back(f->ID3v2Tag()->properties());
        if (f->hasAPETag()) tags.push_back(f->APETag()->properties());
        if (f->hasID3v1Tag()) tags.push_back(f->ID3v1Tag()->properties());
      }
      break;
    case AudioFormat::flac:
      if (auto f = open<TagLib::FLAC::File>(path)) {
        if (f->hasXiphComment()) tags.push_back(f->xiphComment()->properties());
        if (f->hasID3v2Tag()) tags.push_back(f->ID3v2Tag()->properties());
        if (f->hasID3v1Tag()) tags.push_back(f->ID3v1Tag()->properties());
      }
      break;
    case AudioFormat::wav:
      if (auto f = open<TagLib::RIFF::WAV::File>(path)) {
        if (f->hasID3v2Tag()) tags.push_back(f->ID3v2Tag()->properties());
        if (f->hasInfoTag()) tags.push_back(f->InfoTag()->properties());
      }
      break;
    case AudioFormat::oggVorbis:
      if (auto f = open<TagLib::Ogg::Vorbis::File>(path)) tags.push_back(f->tag()->properties());
      break;
    case AudioFormat::oggOpus:
      if (auto f = open<TagLib::Ogg::Opus::File>(path)) tags.push_back(f->tag()->properties());
      break;
    case AudioFormat::unknown: break;
  }
  return tags;
}

// One line of text: control characters and runs of white space become one space, ends trimmed.
std::string oneLine(const std::string& utf8) {
  std::string out;
  bool space = false;
  for (unsigned char c : utf8) {
    if (c < 0x20 || c == 0x7f || c == ' ') {
      space = !out.empty();
      continue;
    }
    if (space) out += ' ';
    space = false;
    out += static_cast<char>(c);
  }
  return out;
}

// The first tag that gives the field, its values joined.
std::string field(const Tags& tags, const char* key) {
  for (const TagLib::PropertyMap& properties : tags) {
    const auto found = properties.find(key);
    if (found == properties.end()) continue;
    std::string joined;
    for (const TagLib::String& value : found->second) {
      std::string line = oneLine(value.to8Bit(true));
      if (line.empty()) continue;
      if (!joined.empty()) joined += ", ";
      joined += line;
    }
    if (!joined.empty()) return joined;
  }
  return {};
}

// Well-formed UTF-8 stays; any other byte is read as Latin-1, the usual encoding of names from
// before UTF-8.
std::string validUtf8(const std::string& bytes) {
  std::string out;
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  for (size_t i = 0; i < n;) {
    size_t length = s[i] < 0x80 ? 1 : (s[i] >> 5) == 0x6 ? 2 : (s[i] >> 4) == 0xe ? 3 : (s[i] >> 3) == 0x1e ? 4 : 0;
    bool wellFormed = length > 0 && i + length <= n;
    for (size_t k = 1; wellFormed && k < length; ++k) wellFormed = (s[i + k] & 0xc0) == 0x80;
    if (wellFormed && length > 1) {
      // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
      uint32_t cp = s[i] & (0x7f >> length);
      for (size_t k = 1; k < length; ++k) cp = cp << 6 | (s[i + k] & 0x3f);
      static constexpr uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
      wellFormed = cp >= least[length] && cp <= 0x10ffff && (cp < 0xd800 || cp > 0xdfff);
    }
    if (wellFormed) {
      out.append(bytes, i, length);
      i += length;
    } else {
      out += static_cast<char>(0xc0 | s[i] >> 6);
      out += static_cast<char>(0x80 | (s[i] & 0x3f));
      i += 1;
    }
  }
  return out;
}

}  // namespace

SongTags readSongTags(const std::string& path) {
  SongTags song;
  // Anything but a regular file (a FIFO, whose sound was read once already) is not opened again.
  std::error_code ignored;
  const Tags tags = std::filesystem::is_regular_file(path, ignored) ? readTags(path) : Tags{};
  song.title = field(tags, "TITLE");
  song.artist = field(tags, "ARTIST");
  song.album = field(tags, "ALBUM");
  if (song.title.empty()) {
    song.title = oneLine(validUtf8(std::filesystem::path(path).stem().string()));
    song.titleFromFileName = true;
  }
  return song;
}
