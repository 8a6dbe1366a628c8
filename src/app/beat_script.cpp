#include "app/beat_script.h"

#include "app/load_steps.h"
#include "app/unplayable_song.h"
#include "app/utf8_text.h"
#include "platform/dialogs.h"
#include "platform/sound.h"
#include "platform/window.h"
#include "schedule/script_file.h"

namespace {
// The music of a beat script, asked for when it cannot be loaded; null when none is had.
SoundPtr loadMusicFor(const std::string& scriptPath) {
  const std::string musicPath = musicPathForScript(scriptPath);
  SoundPtr sound = loadSound(musicPath, 0);
  if (sound) return sound;

  setAppTitle("Error");
  notify("Die vom Script verlange Sounddatei\n"
         "'" + musicPath + "' konnte nicht geladen werden!\n"
         "Bitte lokalisieren Sie die Datei manuell.\n"
         "Ansonsten wird das Programm wird beendet.",
         false);
  std::string chosen = requestFile("'" + musicPath + "' laden", "ogg-Sounddatei:ogg", false, "media/");
  if (chosen.empty()) return nullptr;
  std::string error;
  sound = loadSong(chosen, error);
  // Said, where the program used to end without a word; the loader ends either way.
  if (!sound) static_cast<void>(tellUnplayable(chosen, error));
  return sound;
}

LoadedScript ended(Outcome outcome) {
  LoadedScript loaded;
  loaded.outcome = std::move(outcome);
  return loaded;
}
}  // namespace

LoadedScript loadScriptAndMusic(std::string scriptPath) {
  if (scriptPath.empty()) {
    scriptPath = requestFile("Skript laden", "Musik-Skriptdatei:script", false, "media/");
    if (scriptPath.empty()) return ended(Outcome::quit());
  }
  SoundPtr sound = loadMusicFor(scriptPath);
  if (!sound) return ended(Outcome::quit());

  ScriptFile script = readScriptFile(scriptPath);
  switch (script.fault) {
    case ScriptFile::Fault::none:
      break;
    case ScriptFile::Fault::cannotOpen:
      setAppTitle("Error");
      notify("Die Skriptdatei '" + scriptPath + "' konnte nicht geoeffnet werden! Das Programm wird beendet.",
             false);
      return ended(Outcome::quit());
    case ScriptFile::Fault::endsInsideBlock:
      return ended(Outcome::error(-1, "Error reading from stream"));
  }
  // The music starts only now that the whole file is read, together with the first beat.
  const ChannelId channel = playSound(sound);
  return {std::move(script.schedule), std::move(sound), channel, Outcome::goOn()};
}
