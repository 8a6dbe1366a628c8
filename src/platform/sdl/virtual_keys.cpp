/*
 * Maps SDL scancodes to key codes, and a few of them to characters, through fixed tables without
 * state. SdlBackend::handleKey sends a scancode through virtualKeyFor and the result through
 * genericModifierFor, so that a left or right modifier also counts as its generic key.
 * keyEventChar works from the scancode separately. In all three, 0 means no match.
 */
#include "platform/sdl/virtual_keys.h"

#include "platform/input.h"

int virtualKeyFor(SDL_Scancode s) {
  if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) return 'A' + (s - SDL_SCANCODE_A);
  // SDL numbers 0 after 9, on the main row and the keypad alike, so both zeros are left to the
  // switch; SDL_SCANCODE_3 gives '1' + 2, which is '3'.
  if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9) return '1' + (s - SDL_SCANCODE_1);
  if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12) return 112 + (s - SDL_SCANCODE_F1);
  if (s >= SDL_SCANCODE_KP_1 && s <= SDL_SCANCODE_KP_9) return 97 + (s - SDL_SCANCODE_KP_1);
  switch (s) {
    case SDL_SCANCODE_0: return '0';
    case SDL_SCANCODE_KP_0: return 96;
    case SDL_SCANCODE_RETURN: case SDL_SCANCODE_KP_ENTER: return vkEnter;
    case SDL_SCANCODE_ESCAPE: return vkEscape;
    case SDL_SCANCODE_BACKSPACE: return vkBackspace;
    case SDL_SCANCODE_TAB: return vkTab;
    case SDL_SCANCODE_SPACE: return vkSpace;
    case SDL_SCANCODE_LEFT: return vkLeft;
    case SDL_SCANCODE_UP: return vkUp;
    case SDL_SCANCODE_RIGHT: return vkRight;
    case SDL_SCANCODE_DOWN: return vkDown;
    case SDL_SCANCODE_PAGEUP: return 33;
    case SDL_SCANCODE_PAGEDOWN: return 34;
    case SDL_SCANCODE_END: return 35;
    case SDL_SCANCODE_HOME: return 36;
    case SDL_SCANCODE_INSERT: return 45;
    case SDL_SCANCODE_DELETE: return 46;
    case SDL_SCANCODE_LSHIFT: return vkLeftShift;
    case SDL_SCANCODE_RSHIFT: return vkRightShift;
    case SDL_SCANCODE_LCTRL: return vkLeftControl;
    case SDL_SCANCODE_RCTRL: return vkRightControl;
    case SDL_SCANCODE_LALT: return vkLeftAlt;
    case SDL_SCANCODE_RALT: return vkRightAlt;
    case SDL_SCANCODE_LGUI: return 91;
    case SDL_SCANCODE_RGUI: return 92;
    case SDL_SCANCODE_KP_MULTIPLY: return 106;
    case SDL_SCANCODE_KP_PLUS: return 107;
    case SDL_SCANCODE_KP_MINUS: return 109;
    case SDL_SCANCODE_KP_PERIOD: return 110;
    case SDL_SCANCODE_KP_DIVIDE: return 111;
    default: return 0;
  }
}

// handleKey takes an even code's other side to be the next code and an odd one's the code before,
// so left and right must stay such pairs.
int genericModifierFor(int vk) {
  switch (vk) {
    case vkLeftShift: case vkRightShift: return vkShift;
    case vkLeftControl: case vkRightControl: return vkControl;
    case vkLeftAlt: case vkRightAlt: return vkAlt;
    default: return 0;
  }
}

// handleKey asks on auto-repeats too, so a held Backspace queues its character again each time.
int keyEventChar(SDL_Scancode s) {
  switch (s) {
    case SDL_SCANCODE_RETURN: case SDL_SCANCODE_KP_ENTER: return charEnter;
    case SDL_SCANCODE_BACKSPACE: return charBackspace;
    case SDL_SCANCODE_ESCAPE: return charEscape;
    default: return 0;
  }
}
