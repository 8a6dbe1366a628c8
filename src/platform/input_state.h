#pragma once
// Key states, the typed-character queue and the close request, fed by a backend's events and
// read by the input services.
#include <array>
#include <cstddef>
#include <deque>

class InputState {
 public:
  static constexpr std::size_t queueLimit = 256;

  void pressKey(int virtualKey);
  void releaseKey(int virtualKey);
  // Queues a typed character; dropped when the queue already holds queueLimit.
  void typeChar(int ch);
  void requestClose();

  bool isDown(int virtualKey) const;
  int takeChar();  // 0 when empty
  bool takeCloseRequest();
  void flushKeys();
  void reset();  // everything forgotten, also a pending close request

 private:
  std::array<bool, 256> down_{};
  std::deque<int> chars_;
  bool closeRequested_ = false;
};

InputState& inputState();
