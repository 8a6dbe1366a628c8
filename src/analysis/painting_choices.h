#pragma once
// The painting of every beat, chosen from the song's shape. The rules, as README tells users:
// - every section starts a new veil (and every eight bars within a long one), and a new section
//   brings its own pair of painting kinds and its own brush family;
// - calm sections get blooming rings and zooms with soft brushes, loud ones pulsing rings and
//   spiral bursts with sharp ones, the ones between a mix;
// - a beat crowded with attacks (a drum fill, a run of fast notes) becomes two half-beat flashes;
// - at the song's climaxes one bar in four starts with a full-variety beat;
// - a section that sounds like an earlier one returns with that section's look.
#include <cstddef>
#include <span>

#include "analysis/bars.h"
#include "analysis/sections.h"
#include "schedule/beat_schedule.h"

// `leadIn` is the time before the first beat (seconds); `beats` and `features` describe each beat.
BeatSchedule choosePaintings(double leadIn, std::span<const BeatSpan> beats, std::span<const BeatFeatures> features,
                             std::span<const size_t> barStarts, std::span<const Section> sections);
