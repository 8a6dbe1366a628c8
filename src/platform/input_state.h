#pragma once
// Key states, the typed-character queue and the close request, fed by a backend's events and
// read by the input services.
#include <array>
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

class InputState {
 public:
  static constexpr std::size_t queueLimit = 256;

  // A key going down: held from now on, and queued as a press.
  void pressKey(int virtualKey);
  // The keyboard's auto-repeat of a held key: queued as a press again.
  void repeatKey(int virtualKey);
  void releaseKey(int virtualKey);
  // Queues a typed character; dropped when the queue already holds queueLimit.
  void typeChar(int ch);
  void requestClose();
  void dropFile(const std::string& path);

  bool isDown(int virtualKey) const;
  int takeChar();  // 0 when empty
  int takePress();  // the virtual key of the next press, 0 when none
  bool takeCloseRequest();
  std::vector<std::string> takeDrops();
  void flushKeys();
  void reset();  // everything forgotten, also a pending close request

 private:
  std::array<bool, 256> down_{};
  std::deque<int> chars_;
  std::deque<int> presses_;  // as many as the character queue holds
  std::vector<std::string> drops_;
  bool closeRequested_ = false;
};

InputState& inputState();
