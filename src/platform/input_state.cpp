#include "platform/input_state.h"

#include <utility>

namespace {
bool validKey(int vk) { return vk >= 0 && vk < 256; }

// Shift, Control and Alt, generic and left/right.
bool isModifier(int vk) { return (vk >= 16 && vk <= 18) || (vk >= 160 && vk <= 165); }
}  // namespace

void InputState::pressKey(int vk) {
  if (!validKey(vk)) return;
  down_[vk] = true;
  repeatKey(vk);
}
void InputState::repeatKey(int vk) {
  if (validKey(vk) && vk != 0 && presses_.size() < queueLimit) presses_.push_back(vk);
}
int InputState::takePress() {
  if (presses_.empty()) return 0;
  int vk = presses_.front();
  presses_.pop_front();
  return vk;
}
void InputState::releaseKey(int vk) {
  if (validKey(vk)) down_[vk] = false;
}
void InputState::typeChar(int ch) {
  if (ch != 0 && chars_.size() < queueLimit) chars_.push_back(ch);
}
void InputState::requestClose() { closeRequested_ = true; }
void InputState::dropFile(const std::string& path) { drops_.push_back(path); }
std::vector<std::string> InputState::takeDrops() { return std::exchange(drops_, {}); }
bool InputState::isDown(int vk) const { return validKey(vk) && down_[vk]; }
int InputState::takeChar() {
  if (chars_.empty()) return 0;
  int ch = chars_.front();
  chars_.pop_front();
  return ch;
}
bool InputState::takeCloseRequest() {
  bool was = closeRequested_;
  closeRequested_ = false;
  return was;
}
void InputState::flushKeys() {
  // A held modifier is a state, not a press: the recorder reads Alt held across several digit
  // presses, each of which flushes the keys. Every other key counts as up until pressed again.
  for (int vk = 0; vk < static_cast<int>(down_.size()); ++vk) {
    if (!isModifier(vk)) down_[vk] = false;
  }
  chars_.clear();
  presses_.clear();
}
void InputState::reset() {
  down_.fill(false);
  chars_.clear();
  presses_.clear();
  drops_.clear();
  closeRequested_ = false;
}

InputState& inputState() {
  static InputState state;
  return state;
}
