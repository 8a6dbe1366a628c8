#include "live/live_paintings.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>

#include "analysis/bars.h"
#include "analysis/painting_looks.h"
#include "analysis/sections.h"

namespace {
using looks::Look;

// The last N values pushed, oldest first; a fixed size however long the music plays.
template <typename T, size_t N>
class Ring {
 public:
  void push(const T& value) {
    items_[(first_ + count_) % N] = value;
    if (count_ < N) ++count_;
    else first_ = (first_ + 1) % N;
  }
  void clear() { first_ = count_ = 0; }
  size_t size() const { return count_; }
  const T& operator[](size_t i) const { return items_[(first_ + i) % N]; }  // 0: the oldest
  const T& fromEnd(size_t i) const { return (*this)[count_ - 1 - i]; }       // 0: the newest

 private:
  std::array<T, N> items_{};
  size_t first_ = 0, count_ = 0;
};

// About two minutes of beats: long enough to know what is loud in the music playing now, short
// enough to forget a song that ended long ago.
constexpr size_t historyBeats = 256;
// A new loudness or sound must hold this long before it makes a new section, so that a drum fill
// or a break of a bar does not.
constexpr size_t holdBeats = 8;
// Sections are at least four bars long, as in a whole song's schedule.
constexpr size_t minSectionBeats = 4 * beatsPerBar;
constexpr size_t phraseBeats = phraseBars * beatsPerBar;
// What a section usually has in attacks, over its last eight bars.
constexpr size_t usualBeats = 8 * beatsPerBar;
// Whether the music is at a climax is judged on four bars, as a section is in a whole song.
constexpr size_t climaxBeats = 4 * beatsPerBar;
constexpr size_t fullVarietyGap = 16;  // beats at least between two full-variety beats
constexpr size_t sectionsRemembered = 8;
constexpr size_t looksRemembered = 16;

BeatFeatures plus(BeatFeatures a, const BeatFeatures& b) {
  a.loudness += b.loudness;
  a.brightness += b.brightness;
  a.warmth += b.warmth;
  a.attacks += b.attacks;
  a.bassRise += b.bassRise;
  return a;
}

BeatFeatures dividedBy(BeatFeatures a, size_t n) {
  const float d = static_cast<float>(std::max<size_t>(1, n));
  a.loudness /= d;
  a.brightness /= d;
  a.warmth /= d;
  a.attacks /= d;
  a.bassRise /= d;
  return a;
}

// How far apart two stretches sound in timbre alone (highs and bass against the whole).
double timbreDistance(BeatFeatures a, BeatFeatures b) {
  a.loudness = b.loudness = 0;
  a.attacks = b.attacks = 0;
  return soundDistance(a, b);
}

bool sounding(const BeatFeatures& f) { return f.loudness > silenceDb + 1; }

struct PastSection {
  BeatFeatures sound;
  Intensity intensity = Intensity::medium;
  Look look{};
};
}  // namespace

struct LivePaintings::State {
  bool started = false;
  Ring<BeatFeatures, climaxBeats> recent;  // the last sounding beats
  Ring<double, historyBeats> levels;       // the intensity of the bar that ended with each beat
  Ring<float, usualBeats> attacks;

  // The section being painted.
  Intensity intensity = Intensity::medium;
  Look look{};
  size_t position = 0;  // of the coming beat, from the section's (or the music's return's) start
  size_t beatsSinceFullVariety = fullVarietyGap;
  // How the section sounds: the sum of its beats, leaving out those that sound like a change on
  // its way (they would pull the section towards the change and hide it).
  BeatFeatures soundSum;
  size_t soundBeats = 0;

  // A change on its way: the intensity the music has had for `intensityHeld` beats, and for how
  // many beats its timbre has differed from the section's.
  Intensity pendingIntensity = Intensity::medium;
  size_t intensityHeld = 0;
  size_t timbreHeld = 0;
  size_t crowdedRun = 0;  // crowded beats in a row, up to the one just heard

  Ring<PastSection, sectionsRemembered> past;
  Ring<Look, looksRemembered> used;

  BeatFeatures meanOfRecent(size_t n) const {
    n = std::min(n, recent.size());
    BeatFeatures sum;
    for (size_t i = 0; i < n; ++i) sum = plus(sum, recent.fromEnd(i));
    return dividedBy(sum, n);
  }

  // The quiet and loud ends of the recent music, stretched to take in the bar just heard, so that
  // music getting louder than anything of late counts as loud at once.
  IntensityRange rangeWith(double level) const {
    std::array<double, historyBeats> values;
    for (size_t i = 0; i < levels.size(); ++i) values[i] = levels[i];
    auto percentile = [&](size_t percent) {
      const size_t at = (levels.size() - 1) * percent / 100;
      std::nth_element(values.begin(), values.begin() + at, values.begin() + levels.size());
      return values[at];
    };
    const double quiet = percentile(10), loud = percentile(90);
    return {std::min(quiet, level), std::max(loud, level)};
  }

  // The median of the recent beats' attacks; none before any beat is heard.
  float usualAttacks() const {
    if (attacks.size() == 0) return 0;
    std::array<float, usualBeats> values;
    for (size_t i = 0; i < attacks.size(); ++i) values[i] = attacks[i];
    const size_t middle = attacks.size() / 2;
    std::nth_element(values.begin(), values.begin() + middle, values.begin() + attacks.size());
    return values[middle];
  }

  // Counts the beat's attacks in; whether it has clearly more than the music of late (itself
  // counted in, as a section's own beats are in a whole song).
  bool countAttacks(const BeatFeatures& beat) {
    attacks.push(beat.attacks);
    return looks::crowdedBeat(beat.attacks, usualAttacks());
  }

  // Takes in the beat that ended, which `crowded` tells; true when the music has changed enough,
  // for long enough, to start a new section.
  bool hear(BeatFeatures beat, bool crowded) {
    // A fill is painted as flashes, not taken for louder music: for a bar its attacks count as
    // usual. Longer, it may be music that got denser for good, and counts as it is.
    crowdedRun = crowded ? crowdedRun + 1 : 0;
    if (crowded && crowdedRun <= beatsPerBar) beat.attacks = std::min(beat.attacks, usualAttacks());
    recent.push(beat);
    const double level = intensityOf(meanOfRecent(beatsPerBar));
    levels.push(level);

    const IntensityRange range = rangeWith(level);
    const Intensity heard = range.contrasted() ? intensityAtPlace(range.place(level)) : intensity;
    if (heard == intensity) {
      intensityHeld = 0;
    } else if (intensityHeld > 0 && heard == pendingIntensity) {
      ++intensityHeld;
    } else {
      pendingIntensity = heard;
      intensityHeld = 1;
    }

    const bool timbreChanged = soundBeats >= beatsPerBar &&
                               timbreDistance(meanOfRecent(beatsPerBar), dividedBy(soundSum, soundBeats)) >= sameSound;
    if (timbreChanged) {
      ++timbreHeld;
    } else {
      timbreHeld = 0;
      soundSum = plus(soundSum, beat);
      ++soundBeats;
    }
    return position >= minSectionBeats && (intensityHeld >= holdBeats || timbreHeld >= holdBeats);
  }

  bool atClimax() const {
    if (intensity != Intensity::loud || recent.size() < climaxBeats || levels.size() == 0) return false;
    const double level = intensityOf(meanOfRecent(climaxBeats));
    const IntensityRange range = rangeWith(level);
    return range.contrasted() && range.place(level) >= climaxPlace;
  }

  void startSection() {
    past.push({dividedBy(soundSum, soundBeats), intensity, look});
    // A change of timbre may come a few beats before the change of loudness that goes with it:
    // the new section takes the intensity the music has now.
    if (intensityHeld > 0) intensity = pendingIntensity;
    // The new section sounds like the beats that announced it.
    const BeatFeatures sound = meanOfRecent(holdBeats);
    std::optional<Look> returning;
    for (size_t i = 1; i < past.size() && !returning; ++i) {  // 0 is the section just ended
      const PastSection& earlier = past.fromEnd(i);
      if (earlier.intensity == intensity && earlier.look != look && soundDistance(sound, earlier.sound) < sameSound) {
        returning = earlier.look;
      }
    }
    std::array<Look, looksRemembered> usedLooks;
    for (size_t i = 0; i < used.size(); ++i) usedLooks[i] = used[i];
    look = returning ? *returning : looks::newLook(intensity, &look, std::span(usedLooks).first(used.size()));
    used.push(look);

    soundSum = {};
    soundBeats = 0;
    for (size_t i = 0; i < std::min(holdBeats, recent.size()); ++i) {
      soundSum = plus(soundSum, recent.fromEnd(i));
      ++soundBeats;
    }
    // What the new section usually has in attacks, counted from its own beats: music that got
    // denser for good is no longer a run of fills.
    std::array<float, holdBeats> latest;
    const size_t kept = std::min(holdBeats, attacks.size());
    for (size_t i = 0; i < kept; ++i) latest[i] = attacks.fromEnd(kept - 1 - i);
    attacks.clear();
    for (size_t i = 0; i < kept; ++i) attacks.push(latest[i]);

    intensityHeld = timbreHeld = 0;
    position = 0;
  }
};

LivePaintings::LivePaintings() : state_(std::make_unique<State>()) {}
LivePaintings::~LivePaintings() = default;

LivePainting LivePaintings::next(const BeatFeatures& endedBeat, bool afterCalm) {
  State& s = *state_;
  LivePainting painting;
  bool crowded = false;
  if (!s.started) {
    s.started = true;
    s.look = looks::newLook(s.intensity, nullptr, {});
    s.used.push(s.look);
    s.position = 0;
  } else if (afterCalm) {
    // The music comes back (perhaps another song): the picture starts afresh, and the bars are
    // counted from here. The look stays until the music shows it has changed.
    s.recent.clear();
    s.intensityHeld = s.timbreHeld = s.crowdedRun = 0;
    s.position = 0;
  } else {
    bool change = false;
    if (sounding(endedBeat)) {
      crowded = s.countAttacks(endedBeat);
      change = s.hear(endedBeat, crowded);
    }
    if (change) s.startSection();
    else ++s.position;
  }
  ++s.beatsSinceFullVariety;

  const size_t bar = s.position / beatsPerBar, beatInBar = s.position % beatsPerBar;
  painting.newVeil = s.position % phraseBeats == 0;
  painting.painting = looks::kindOfBar(s.look, bar);
  painting.brush = looks::brushOfBar(s.look, bar);
  if (!painting.newVeil && beatInBar == 0 && looks::fullVarietyBar(bar) &&
      s.beatsSinceFullVariety >= fullVarietyGap && s.atClimax()) {
    painting.fullVariety = 1;
    s.beatsSinceFullVariety = 0;
  } else if (crowded) {
    // A fill goes on for a few beats: the beat after a crowded one is likely crowded too.
    painting.halves = true;
    painting.painting = looks::flashes;
    painting.brush = looks::flashBrushAt(beatInBar);
  }
  return painting;
}
