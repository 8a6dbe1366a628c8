#pragma once
// How a key press chooses the painting of the beat it starts.
#include <cstdint>

struct RunningChoice {
  uint8_t variety = 0;   // 1: painting kind, brush and colour chosen at random when played
  uint8_t painting = 0;  // painting kind, 0 to 4
  uint8_t brush = 0;     // brush image, 0 to 6
};

// Enter switches full randomness on; Backspace and the digits switch it off. With Alt, '1' to
// '7' pick the brush and draw the painting kind; without, '1' to '5' pick the painting kind and
// draw the brush. One random number at most, and only in those two cases.
void applyKeyRule(uint8_t ch, bool alt, RunningChoice& choice);
