#pragma once
// Sound captured from a device (the monitor of what the computer plays, or a microphone), handed
// to a sink on the capture thread as it arrives. Always signed 16-bit stereo at captureRate, so
// that a recorded file can stand in for a device (SDL's disk driver) and reach the same code.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

constexpr int captureRate = 44100;
constexpr int captureChannels = 2;

// Called on the capture thread, never on the frame loop's, with interleaved stereo frames as they
// arrive; `clock` is millisecs() when the device handed them over, so the last of them was
// captured shortly before it. `frames` is null for `frameCount` frames the stream lost (a hole in
// the server's stream, a jump in its timing, the time the server was away): they stand for
// silence, so that what follows keeps its place in time.
using CaptureSink = std::function<void(const int16_t* frames, size_t frameCount, int32_t clock)>;

// The capture devices' names, one an entry, monitors of the outputs included where the sound
// server offers them; empty with `error` set when there is none or capture is not available.
std::vector<std::string> captureDevices(std::string& error);
// Starts capturing from the named device; an empty name takes the monitor of the default output
// (what the user hears) where there is one, else the default capture device. False with a line
// for the user in `error` when no such device can be opened.
bool startCapture(const std::string& device, CaptureSink sink, std::string& error);
// Stops capturing; once it returns the sink is not called again.
void stopCapture();
// True while the sound server that capture listens to has gone away; capture goes on by itself
// once it is back.
bool captureServerAway();

// The line for a device name that is not among captureDevices(), the same from every backend.
std::string noCaptureDeviceNamed(const std::string& device);
