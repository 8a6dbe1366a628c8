// A song's name from its tags: every format the program plays, with the tags written by other
// writers than the reader (libsndfile, libvorbisenc, ID3 bytes laid out here), the text
// encodings of old MP3s, the fallback to the file name, and the texts made from the name.
#include "audio/song_tags.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/song_title.h"
#include "platform/ogg_encode.h"
#include "support/scratch_dir.h"

namespace {

struct Texts {
  const char* title;
  const char* artist;
  const char* album;
};

// A quarter second of silence in the given format with the given tags (null: none written).
void writeTagged(const std::string& path, int format, const Texts& texts) {
  SF_INFO info{};
  info.samplerate = 48000;
  info.channels = 2;
  info.format = format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
  if (texts.title) sf_set_string(file, SF_STR_TITLE, texts.title);
  if (texts.artist) sf_set_string(file, SF_STR_ARTIST, texts.artist);
  if (texts.album) sf_set_string(file, SF_STR_ALBUM, texts.album);
  std::vector<float> silence(12000 * 2);
  sf_writef_float(file, silence.data(), 12000);
  sf_close(file);
}

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const Texts unicode = {"Tanz der T\u00f6ne", "\u00c4rzte", "Gr\u00fc\u00dfe"};

TEST(SongTags, ReadsTitleArtistAndAlbumOfEveryPlayedFormat) {
  struct Case {
    const char* name;
    const char* fileName;
    int format;
  } cases[] = {
      {"WAV (RIFF INFO)", "song.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
      {"FLAC", "song.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
      {"Ogg Vorbis", "song.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
      {"Ogg Opus", "song.opus", SF_FORMAT_OGG | SF_FORMAT_OPUS},
      // The format is told by the content, as the decoders tell it, not by the name.
      {"FLAC named .mp3", "flac.mp3", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
      {"Ogg Vorbis with no extension", "vorbis", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
  };
  ScratchDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeTagged(dir / c.fileName, c.format, unicode);
    const SongTags song = readSongTags(dir / c.fileName);
    EXPECT_EQ(song.title, unicode.title);
    EXPECT_EQ(song.artist, unicode.artist);
    EXPECT_EQ(song.album, unicode.album);
    EXPECT_FALSE(song.titleFromFileName);
  }
}

// ID3 tags laid out byte by byte around an MP3 that carries none: old collections hold ID3v1
// (Latin-1, 30 bytes a field) and ID3v2.3 in UTF-16, and a field missing from one is found in
// the other.
std::vector<uint8_t> id3v1(const std::string& title, const std::string& artist, const std::string& album) {
  std::vector<uint8_t> tag = {'T', 'A', 'G'};
  for (const std::string* field : {&title, &artist, &album}) {
    std::string padded = *field;
    padded.resize(30, '\0');
    tag.insert(tag.end(), padded.begin(), padded.end());
  }
  tag.insert(tag.end(), {'1', '9', '9', '9'});
  tag.resize(tag.size() + 30, 0);  // comment
  tag.push_back(255);              // no genre
  return tag;
}

// An ID3v2.3 text frame in UTF-16 with a byte-order mark; ascii in, one byte a character.
std::vector<uint8_t> utf16Frame(const char id[4], const std::u16string& text) {
  std::vector<uint8_t> body = {1, 0xff, 0xfe};
  for (char16_t ch : text) body.insert(body.end(), {static_cast<uint8_t>(ch & 0xff), static_cast<uint8_t>(ch >> 8)});
  std::vector<uint8_t> frame(id, id + 4);
  const auto size = static_cast<uint32_t>(body.size());
  frame.insert(frame.end(), {static_cast<uint8_t>(size >> 24), static_cast<uint8_t>(size >> 16),
                             static_cast<uint8_t>(size >> 8), static_cast<uint8_t>(size), 0, 0});
  frame.insert(frame.end(), body.begin(), body.end());
  return frame;
}

std::vector<uint8_t> id3v2(const std::vector<std::vector<uint8_t>>& frames) {
  std::vector<uint8_t> body;
  for (const auto& frame : frames) body.insert(body.end(), frame.begin(), frame.end());
  const auto size = static_cast<uint32_t>(body.size());  // synchsafe: seven bits a byte
  std::vector<uint8_t> tag = {'I', 'D', '3', 3, 0, 0, static_cast<uint8_t>(size >> 21 & 0x7f),
                              static_cast<uint8_t>(size >> 14 & 0x7f), static_cast<uint8_t>(size >> 7 & 0x7f),
                              static_cast<uint8_t>(size & 0x7f)};
  tag.insert(tag.end(), body.begin(), body.end());
  return tag;
}

TEST(SongTags, ReadsTheId3TagsOfOldMp3sInTheirOwnEncodings) {
  ScratchDir dir;
  writeTagged(dir / "plain.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, {nullptr, nullptr, nullptr});
  const std::vector<uint8_t> audio = readBytes(dir / "plain.mp3");
  ASSERT_FALSE(audio.empty());
  ASSERT_EQ(readSongTags(dir / "plain.mp3").artist, "") << "the plain MP3 carries tags of its own";

  struct Case {
    const char* name;
    std::vector<uint8_t> before, after;
    Texts expected;
  } cases[] = {
      {"ID3v1 in Latin-1", {}, id3v1("Tanz der T\xf6ne", "\xc4rzte", "Gr\xfc\xdf" "e"), unicode},
      {"ID3v2.3 in UTF-16",
       id3v2({utf16Frame("TIT2", u"Tanz der T\u00f6ne"), utf16Frame("TPE1", u"\u00c4rzte"),
              utf16Frame("TALB", u"Gr\u00fc\u00dfe")}),
       {},
       unicode},
      {"ID3v2.3 without a title before ID3v1 with one", id3v2({utf16Frame("TPE1", u"\u00c4rzte")}),
       id3v1("Alt", "Jemand", "Platte"), {"Alt", "\u00c4rzte", "Platte"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes = c.before;
    bytes.insert(bytes.end(), audio.begin(), audio.end());
    bytes.insert(bytes.end(), c.after.begin(), c.after.end());
    writeBytes(dir / "tagged.mp3", bytes);
    const SongTags song = readSongTags(dir / "tagged.mp3");
    EXPECT_EQ(song.title, c.expected.title);
    EXPECT_EQ(song.artist, c.expected.artist);
    EXPECT_EQ(song.album, c.expected.album);
  }
}

TEST(SongTags, EveryFieldIsOneLineAndRepeatedFieldsAreJoined) {
  ScratchDir dir;
  // Vorbis comment names are case-insensitive, and a field may come more than once.
  writeBytes(dir / "song.ogg", oggtest::encode(44100, 1, 4410, oggtest::sine(440, 44100),
                                               {{"title", "  Zwei\r\nZeilen\t und  L\u00fccken "},
                                                {"ARTIST", "Erste"},
                                                {"Artist", "\x1b[31mZweite"},
                                                {"ARTIST", "   "}}));
  const SongTags song = readSongTags(dir / "song.ogg");
  EXPECT_EQ(song.title, "Zwei Zeilen und L\u00fccken");
  EXPECT_EQ(song.artist, "Erste, [31mZweite");
  EXPECT_EQ(song.album, "");
}

TEST(SongTags, WithoutATitleTheFileNameNamesTheSong) {
  ScratchDir dir;
  writeTagged(dir / "01 - Calling.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, {nullptr, "Morvane", "Demo"});
  writeTagged(dir / "blank.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, {"   ", nullptr, nullptr});
  std::ofstream(dir / "notes.ogg") << "not a song";
  std::filesystem::create_directory(dir / "folder.mp3");

  struct Case {
    std::string path, title, artist;
  } cases[] = {
      {dir / "01 - Calling.wav", "01 - Calling", "Morvane"},
      {dir / "blank.flac", "blank", ""},
      {dir / "notes.ogg", "notes", ""},
      {dir / "folder.mp3", "folder", ""},
      {dir / "missing.tar.opus", "missing.tar", ""},
      // A name from before UTF-8 is read as Latin-1, so the text stays valid UTF-8.
      {dir / "Caf\xe9 \xc3\xa0 la carte.flac", "Caf\u00e9 \u00e0 la carte", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const SongTags song = readSongTags(c.path);
    EXPECT_EQ(song.title, c.title);
    EXPECT_EQ(song.artist, c.artist);
    EXPECT_TRUE(song.titleFromFileName);
  }
}

TEST(SongTitle, NamesArtistAndTitleAndDegradesWhenTagsAreMissing) {
  struct Case {
    SongTags song;
    const char* name;
    const char* windowTitle;
  } cases[] = {
      {{"Calling", "Morvane", "Demo", false}, "Morvane \u2013 Calling", "Morvane \u2013 Calling \u2013 Kalvora"},
      {{"Calling", "", "Demo", false}, "Calling", "Calling \u2013 Kalvora"},
      // A file name often names the artist already.
      {{"Morvane - Calling", "Morvane", "", true}, "Morvane - Calling", "Morvane - Calling \u2013 Kalvora"},
      {{"", "", "", true}, "", "Kalvora"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.windowTitle);
    EXPECT_EQ(songName(c.song), c.name);
    EXPECT_EQ(songWindowTitle(c.song), c.windowTitle);
  }
}

}  // namespace
