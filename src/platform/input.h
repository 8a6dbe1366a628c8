#pragma once
// Keyboard, dropped files and close requests. Every query first pumps the window's pending events.
#include <string>
#include <vector>

// Windows virtual-key codes of the keys the program asks for.
enum VirtualKey : int {
  vkBackspace = 8, vkTab = 9, vkEnter = 13, vkShift = 16, vkControl = 17, vkAlt = 18,
  vkEscape = 27, vkSpace = 32, vkPageUp = 33, vkPageDown = 34, vkLeft = 37, vkUp = 38, vkRight = 39, vkDown = 40,
  vkLeftShift = 160, vkRightShift = 161, vkLeftControl = 162, vkRightControl = 163,
  vkLeftAlt = 164, vkRightAlt = 165,
};

// Characters the queue holds for the keys that type no printable character.
enum TypedChar : int { charBackspace = 8, charEnter = 13, charEscape = 27 };

bool keyDown(int virtualKey);
// The virtual key of the next key press (auto-repeats included, up to 256 unread), 0 when none.
int nextKeyPress();
// Next character of the typed-character queue (up to 256 unread), 0 when empty.
int nextChar();
void flushKeys();
void flushMouse();
// Files and folders dropped on the window since the last call (a file manager's drag), in order.
// flushKeys does not forget them.
std::vector<std::string> droppedFiles();
// True once after the user asked to close the window; remembered until read.
bool closeRequested();
