#include "recorder/key_rule.h"

#include "platform/clock.h"

void applyKeyRule(uint8_t ch, bool alt, RunningChoice& choice) {
  if (ch == 13) {
    choice.variety = 1;
  } else if (ch == 8 || (ch >= '6' && ch <= '7' && !alt)) {
    choice.variety = 0;
  } else if (ch >= '1' && ch <= '7' && alt) {
    choice.variety = 0;
    choice.painting = static_cast<uint8_t>(randInt(0, 4));
    choice.brush = static_cast<uint8_t>(ch - '1');
  } else if (ch >= '1' && ch <= '5') {
    choice.variety = 0;
    choice.painting = static_cast<uint8_t>(ch - '1');
    choice.brush = static_cast<uint8_t>(randInt(0, 6));
  }
}
