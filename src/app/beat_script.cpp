#include "app/beat_script.h"

#include "app/utf8_text.h"
#include "platform/dialogs.h"
#include "platform/sound.h"
#include "platform/streams.h"
#include "platform/window.h"

int32_t beatCount = 0;
std::vector<uint8_t> beatVariety;
std::vector<int32_t> beatDurations;
std::vector<uint8_t> beatPaintings;
std::vector<uint8_t> beatBrushes;
const std::string defaultScriptPath = "media/Morvane_-_01_-_Calling.script";

namespace {
// The music of a beat script: its path without ".script" (7 characters, whatever they are),
// with ".ogg"; asked for when it cannot be loaded. Ends the program when none is had.
SoundPtr loadMusicFor(const std::string& scriptPath) {
  std::string base = dropLastCharacters(scriptPath, 7);
  SoundPtr sound = loadSound(base + ".ogg", 0);
  if (sound) return sound;

  appTitle = "Error";
  notify("Die vom Script verlange Sounddatei\n"
         "'" + base + ".ogg' konnte nicht geladen werden!\n"
         "Bitte lokalisieren Sie die Datei manuell.\n"
         "Ansonsten wird das Programm wird beendet.",
         false);
  std::string chosen = requestFile("'" + base + ".ogg' laden", "ogg-Sounddatei:ogg", false, "media/");
  if (chosen.empty()) endProgram();
  sound = loadSound(chosen, 0);
  if (!sound) endProgram();
  return sound;
}

// Every block replaces the one before. Records are taken as they come, so a count larger than
// the rest of the file reserves nothing and ends in the read error where the bytes run out.
void readBlocks(const StreamPtr& stream) {
  while (!endOfStream(stream)) {
    beatCount = readInt32(stream);
    beatVariety.clear();
    beatDurations.clear();
    beatPaintings.clear();
    beatBrushes.clear();
    for (int32_t k = 0; k < beatCount; ++k) {
      uint8_t variety = readUInt8(stream);
      int32_t duration = readInt32(stream);
      uint8_t painting = readUInt8(stream);
      uint8_t brush = readUInt8(stream);
      beatVariety.push_back(variety);
      beatDurations.push_back(duration);
      beatPaintings.push_back(painting);
      beatBrushes.push_back(brush);
    }
  }
}
}  // namespace

void loadBeatScript(std::string scriptPath) {
  if (scriptPath.empty()) {
    scriptPath = requestFile("Skript laden", "Musik-Skriptdatei:script", false, "media/");
    if (scriptPath.empty()) endProgram();
  }
  SoundPtr sound = loadMusicFor(scriptPath);

  StreamPtr stream = openReadStream(scriptPath);
  if (!stream) {
    appTitle = "Error";
    notify("Die Skriptdatei '" + scriptPath + "' konnte nicht geoeffnet werden! Das Programm wird beendet.",
           false);
    endProgram();
  }
  readBlocks(stream);
  closeStream(stream);

  // The music starts only now that the whole file is read, together with the first beat.
  playSound(sound);
}
