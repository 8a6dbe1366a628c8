// Placeholder until the player is built.
#include "app/beat_player.h"

int32_t beatStart = 0;
int32_t beatOverrun = 0;

void nextVeil() {}
void playBeats() {}
