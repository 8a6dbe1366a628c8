/*
 * Hands listing, starting and stopping capture to the installed backend, with `error` cleared
 * first so that no text from an earlier call survives.
 */
#include "platform/capture.h"

#include <utility>

#include "platform/backend.h"

std::vector<std::string> captureDevices(std::string& error) {
  error.clear();
  std::vector<std::string> devices = backend().captureDevices(error);
  // A reason given by the backend stands; this line only fills in when it left none.
  if (devices.empty() && error.empty()) error = "no capture device found";
  return devices;
}

bool startCapture(const std::string& device, CaptureSink sink, std::string& error) {
  error.clear();
  return backend().startCapture(device, std::move(sink), error);
}

void stopCapture() { backend().stopCapture(); }

bool captureServerAway() { return backend().captureServerAway(); }

std::string noCaptureDeviceNamed(const std::string& device) {
  return "no capture device named '" + device + "' (see 'kalvora --list-devices')";
}
