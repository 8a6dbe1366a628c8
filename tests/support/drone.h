#pragma once
// Sound that holds one pitch and never starts anything anew: a tone, or a drone of a few
// harmonics whose pitch sways slowly, made at test time (clickTrackRate).
#include <vector>

struct Drone {
  double hz = 440;
  int harmonics = 1;         // the partials at 1, 2, ... times hz, each as loud as 1 / its number
  double vibratoCents = 0;   // how far the pitch sways either way
  double vibratoHz = 0;      // and how often
};

std::vector<float> drone(const Drone& sound, double seconds);
