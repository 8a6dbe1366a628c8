#pragma once
// SDL's keyboard, told the way the program asks for keys: Windows virtual-key codes, taken from
// the key's position (scancode), with separate left and right codes for the modifiers.
#include <SDL_scancode.h>

// The virtual-key code of a key, 0 for a key the program has no code for.
int virtualKeyFor(SDL_Scancode scancode);
// The generic code (16 Shift, 17 Control, 18 Alt) a left or right modifier also counts as, else 0.
int genericModifierFor(int virtualKey);
// The character a key queues by itself (13 Enter, 8 Backspace, 27 Escape), 0 for keys whose
// characters come as typed text.
int keyEventChar(SDL_Scancode scancode);
