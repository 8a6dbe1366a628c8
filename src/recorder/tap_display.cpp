/*
 * Builds two lines of text about the recorded beats and paints them into a strip of the current
 * canvas. showTapDisplay hands the last beat, or null while there is none, to tapDisplayLines,
 * then clears the strip, draws the lines and shows the canvas; what was drawn above the strip
 * stays.
 */
#include "recorder/tap_display.h"

#include "platform/graphics.h"
#include "platform/window.h"
#include "schedule/beat_schedule.h"

namespace {
// The painting kinds as the keys 1 to 5 choose them, and the brushes in the help text's words.
constexpr const char* kindNames[paintingKindCount] = {"Zoom", "pulsierender Ring", "bluehender Ring", "Spiralexplosion",
                                     "Blitze"};
constexpr const char* brushNames[brushCount] = {"Kreis", "Quadrat", "Stern", "Ring", "Rahmen", "Dreiecksmuster",
                                      "Punktmuster"};

// Below the last line of the help text (y 300), inside the recorder's 600 x 400 window.
constexpr float firstLineY = 340;
constexpr float lineStep = 20;
constexpr int lineCount = 2;

std::string numbered(int index, const char* const names[], int count) {
  std::string text = std::to_string(index + 1);
  // An index past the table gives the bare number: with kindNames, 4 gives "5 (Blitze)" and 5
  // gives "6".
  if (index < count) text += std::string(" (") + names[index] + ")";
  return text;
}
}  // namespace

std::vector<std::string> tapDisplayLines(size_t beatCount, const TBeatInfo* last) {
  std::string count = "Beats getippt: " + std::to_string(beatCount);
  if (last == nullptr) return {count, ""};
  std::string choice =
      last->full_variety_info == 1
          ? "voller Zufall"
          : "Art " + numbered(last->paintingIndex_info, kindNames, paintingKindCount) + " - Pinsel " +
                numbered(last->brushIndex_info, brushNames, brushCount);
  return {count + " - letzter Beat: " + std::to_string(last->duration_info) + " ms", choice};
}

void showTapDisplay(const std::vector<TBeatInfo>& recordedBeats) {
  const TBeatInfo* last = recordedBeats.empty() ? nullptr : &recordedBeats.back();
  std::vector<std::string> lines = tapDisplayLines(recordedBeats.size(), last);
  setColor(0, 0, 0);
  // Blacks out y 340 to 380 first: the canvas keeps its picture, so new text would otherwise land
  // on the old.
  fillRect(0, firstLineY, 600, lineStep * lineCount);
  setColor(200, 200, 200);
  for (size_t i = 0; i < lines.size(); ++i) drawText(lines[i], 10, firstLineY + lineStep * static_cast<float>(i));
  presentFrameNow();
}
