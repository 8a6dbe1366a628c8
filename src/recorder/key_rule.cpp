/*
 * Turns one typed character into the choice for a beat by changing the caller's RunningChoice in
 * place; a key that fits no branch, such as '8', leaves it as it was.
 */
#include "recorder/key_rule.h"

#include "platform/clock.h"
#include "platform/input.h"
#include "schedule/beat_schedule.h"

void applyKeyRule(uint8_t ch, bool alt, RunningChoice& choice) {
  // Digits name painting kinds and brushes from '1' on.
  const bool namesBrush = ch >= '1' && ch < '1' + brushCount;
  const bool namesPaintingKind = ch >= '1' && ch < '1' + paintingKindCount;
  if (ch == charEnter) {
    choice.variety = 1;
  } else if (ch == charBackspace || (namesBrush && !namesPaintingKind && !alt)) {
    // Without Alt, '6' and '7' land here too: painting and brush keep their values.
    choice.variety = 0;
  } else if (namesBrush && alt) {
    choice.variety = 0;
    choice.painting = static_cast<uint8_t>(randInt(0, paintingKindCount - 1));
    choice.brush = static_cast<uint8_t>(ch - '1');
  } else if (namesPaintingKind) {
    choice.variety = 0;
    choice.painting = static_cast<uint8_t>(ch - '1');
    choice.brush = static_cast<uint8_t>(randInt(0, brushCount - 1));
  }
}
