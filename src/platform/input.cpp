/*
 * Each call pumps the backend before it reads or clears the shared InputState, so the answer
 * covers what has arrived by then. Under the headless backend that pump can also move the virtual
 * clock.
 */
#include "platform/input.h"

#include "platform/backend.h"
#include "platform/input_state.h"

bool keyDown(int virtualKey) {
  backend().pumpEvents();
  return inputState().isDown(virtualKey);
}

int nextKeyPress() {
  backend().pumpEvents();
  return inputState().takePress();
}

int nextChar() {
  backend().pumpEvents();
  return inputState().takeChar();
}

void flushKeys() {
  backend().pumpEvents();
  inputState().flushKeys();
}

void flushMouse() { backend().pumpEvents(); }  // the program reads no mouse buttons

std::vector<std::string> droppedFiles() {
  backend().pumpEvents();
  return inputState().takeDrops();
}

bool closeRequested() {
  backend().pumpEvents();
  return inputState().takeCloseRequest();
}
