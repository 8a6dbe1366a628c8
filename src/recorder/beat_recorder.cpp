#include "recorder/beat_recorder.h"

#include "files/atomic_file.h"
#include "schedule/script_path.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/sound.h"
#include "platform/window.h"
#include "recorder/key_rule.h"
#include "recorder/tap_display.h"

void TBeatInfo::add(std::vector<TBeatInfo>& recordedBeats, uint8_t fullVariety, int32_t duration,
                    uint8_t paintingIndex, uint8_t brushIndex) {
  TBeatInfo beat;
  beat.full_variety_info = fullVariety;
  beat.duration_info = duration;
  beat.paintingIndex_info = paintingIndex;
  beat.brushIndex_info = brushIndex;
  recordedBeats.push_back(beat);
}

BeatSchedule scheduleOf(const std::vector<TBeatInfo>& recordedBeats) {
  BeatSchedule schedule;
  schedule.reserve(recordedBeats.size());
  for (const TBeatInfo& beat : recordedBeats) {
    schedule.push_back({beat.full_variety_info, beat.duration_info, beat.paintingIndex_info, beat.brushIndex_info});
  }
  return schedule;
}


namespace {
struct InfoLine {
  float y;
  const char* text;
};
constexpr InfoLine infoScreen[] = {
    {20, "Kurzinfos:"},
    {60, "Mit jeder Taste, die wird gedrueckt wird, wird die Dauer eines Beats"},
    {80, "bzw. der Rhythmus der entsprechenden Animation festgelegt."},
    {110, "Zahlentasten 1 bis 5 waehlt die Art der Animation."},
    {150, "Zahlentasten 1 bis 5 inklusive Alt-Tasten waehlt den Pinsel:"},
    {170, "Kreis - Quadrat - Stern - Ring - Rahmen - Dreiecksmuster - Punktmuster"},
    {200, "Mit der Entertaste wird voller Zufall eingeschaltet."},
    {230, "Mit der Rueckstelltaste wird er wieder ausgeschaltet!"},
    {260, "Mit Escape beendet!"},
    {300, "Musik starten mit einer Taste ihrer Wahl!"},
};

void showInfoScreen() {
  setColor(200, 200, 200);
  for (const InfoLine& line : infoScreen) drawText(line.text, 10, line.y);
  presentFrame();
}

// The next typed character, reduced to its low 8 bits; 0 when none is queued.
uint8_t takeChar() { return static_cast<uint8_t>(nextChar() & 0xFF); }

bool altHeld() { return keyDown(vkLeftAlt) || keyDown(vkRightAlt); }

// One block of every recorded beat. The file appears at its place only once it is complete;
// false when it cannot be written, and then whatever stood there is left as it was.
bool writeBeatScript(const std::string& scriptPath, const BeatSchedule& schedule) {
  return writeWholeFile(scriptPath, encodeBeatScript(schedule)).empty();
}

// A place that cannot be written is told, and the save dialog offers another; the recording is
// given up (quit) only when the user cancels that dialog.
Outcome saveBeatScript(std::string scriptPath, const BeatSchedule& schedule) {
  while (!writeBeatScript(scriptPath, schedule)) {
    notify("Die Skriptdatei '" + scriptPath + "' konnte nicht geschrieben werden!\n"
           "Bitte waehlen Sie einen anderen Ort zum Speichern.", false);
    scriptPath = requestFile("Skript speichern", "Musik-Skriptdatei:script", true, scriptPath);
    if (scriptPath.empty()) return Outcome::quit();
  }
  return Outcome::goOn();
}

Recording stopped(Outcome outcome = Outcome::quit()) { return {{}, 0, {}, std::move(outcome)}; }

// Steps 3 to 11 of the recording, in the recorder's window.
Recording recordInOpenWindow(const std::string& musicPath) {
  SoundPtr sound = loadSound(musicPath, 0);
  if (!sound) {
    notify("Die Sound-Datei '" + musicPath + "'\nkonnte nicht geladen werden! Das Programm wird beendet!",
           false);
    return stopped();
  }
  ChannelId channel = cueSound(sound);
  RunningChoice choice;
  const std::string scriptPath = scriptPathBeside(musicPath);
  std::vector<TBeatInfo> recordedBeats;
  showInfoScreen();

  // The loops poll without sleeping so that each key's time is read the moment its character
  // arrives. The first key only chooses the painting of the first beat.
  for (;;) {
    uint8_t ch = takeChar();
    if (ch == charEscape) return stopped();
    if (ch != 0) {
      bool alt = altHeld();
      flushKeys();
      applyKeyRule(ch, alt, choice);
      break;
    }
    if (closeRequested()) return stopped();
  }
  int32_t tapTime = millisecs();
  resumeChannel(channel);
  showTapDisplay(recordedBeats);

  for (;;) {
    uint8_t ch = takeChar();
    if (ch != 0) {
      bool alt = altHeld();
      flushKeys();  // characters queued meanwhile would record beats no one meant
      int32_t now = millisecs();
      TBeatInfo::add(recordedBeats, choice.variety, elapsedMillis(tapTime, now), choice.painting, choice.brush);
      tapTime = now;
      applyKeyRule(ch, alt, choice);
      showTapDisplay(recordedBeats);
    }
    if (closeRequested()) return stopped();
    if (ch == charEscape) break;
  }
  BeatSchedule schedule = scheduleOf(recordedBeats);
  if (!saveBeatScript(scriptPath, schedule).goesOn()) return stopped();
  return {musicPath, channel, std::move(schedule), Outcome::goOn()};
}
}  // namespace

Recording recordBeats() {
  openWindow(600, 400, true, 60, 0);
  if (Outcome window = windowOpened(); !window.goesOn()) return stopped(window);
  std::string musicPath = requestFile("Musik laden", musicFileFilter, false, "");
  if (musicPath.empty()) return stopped();
  return recordInOpenWindow(musicPath);
}

Recording recordBeatsFor(const std::string& musicPath) {
  openWindow(600, 400, true, 60, 0);
  if (Outcome window = windowOpened(); !window.goesOn()) return stopped(window);
  return recordInOpenWindow(musicPath);
}
