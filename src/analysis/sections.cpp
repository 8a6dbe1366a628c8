#include "analysis/sections.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {
// How far apart two stretches of music sound: loudness and timbre in steps of 3 dB, density in
// attacks per beat. Fixed steps rather than the song's own spread, so that a song that hardly
// changes is not cut up by its smallest changes.
using Shape = std::array<double, 4>;

Shape shapeOf(const BeatFeatures& f) {
  return {f.loudness / 3.0, f.brightness / 3.0, f.warmth / 3.0, f.attacks};
}

double distance(const Shape& a, const Shape& b) {
  double sum = 0;
  for (size_t i = 0; i < a.size(); ++i) sum += (a[i] - b[i]) * (a[i] - b[i]);
  return std::sqrt(sum);
}

Shape meanShape(std::span<const BeatFeatures> bars, size_t first, size_t count) {
  Shape mean{};
  for (size_t k = first; k < first + count; ++k) {
    const Shape s = shapeOf(bars[k]);
    for (size_t i = 0; i < s.size(); ++i) mean[i] += s[i];
  }
  for (double& v : mean) v /= static_cast<double>(std::max<size_t>(1, count));
  return mean;
}

constexpr size_t novelWindow = 8;      // bars compared on each side of a possible boundary
constexpr size_t minSectionBars = 4;
constexpr double boundaryNovelty = 1.0;

// How much the music changes at the start of each bar: the distance between the bars just before
// and just after it.
std::vector<double> novelty(std::span<const BeatFeatures> bars) {
  std::vector<double> change(bars.size(), 0.0);
  for (size_t j = 2; j + 2 <= bars.size(); ++j) {
    const size_t k = std::min({novelWindow, j, bars.size() - j});
    change[j] = distance(meanShape(bars, j - k, k), meanShape(bars, j, k));
  }
  return change;
}

// The strongest changes first, each kept when it leaves every section at least minSectionBars
// long (the first and the last may be shorter by half).
std::vector<size_t> boundaries(std::span<const BeatFeatures> bars) {
  const std::vector<double> change = novelty(bars);
  std::vector<size_t> candidates;
  for (size_t j = 1; j < change.size(); ++j) {
    if (change[j] < boundaryNovelty) continue;
    const bool peak = (j == 0 || change[j] >= change[j - 1]) && (j + 1 == change.size() || change[j] >= change[j + 1]);
    if (peak) candidates.push_back(j);
  }
  // Songs move in phrases of four bars: a change on a phrase line is preferred to one a bar away,
  // where a fill at the end of a phrase may have moved it.
  auto weight = [&](size_t j) { return change[j] * (j % 4 == 0 ? 1.25 : 1.0); };
  std::stable_sort(candidates.begin(), candidates.end(),
                   [&](size_t a, size_t b) { return weight(a) > weight(b); });
  std::vector<size_t> kept;
  for (size_t j : candidates) {
    if (j < minSectionBars / 2 || bars.size() - j < minSectionBars / 2) continue;
    const bool roomy = std::all_of(kept.begin(), kept.end(), [&](size_t k) {
      return (j > k ? j - k : k - j) >= minSectionBars;
    });
    if (roomy) kept.push_back(j);
  }
  kept.push_back(0);
  std::sort(kept.begin(), kept.end());
  return kept;
}

double percentile(std::vector<double> values, size_t percent) {
  const size_t at = (values.size() - 1) * percent / 100;
  std::nth_element(values.begin(), values.begin() + at, values.end());
  return values[at];
}
}  // namespace

double intensityOf(const BeatFeatures& f) { return f.loudness + 2.0 * f.attacks; }

Intensity intensityAtPlace(double place) {
  return place < 0.33 ? Intensity::calm : place > 0.67 ? Intensity::loud : Intensity::medium;
}

double soundDistance(const BeatFeatures& a, const BeatFeatures& b) { return distance(shapeOf(a), shapeOf(b)); }

std::vector<Section> findSections(std::span<const BeatFeatures> bars) {
  std::vector<Section> sections;
  if (bars.empty()) return sections;
  const std::vector<size_t> starts = boundaries(bars);

  // The song's range of intensity over the bars that are not silent.
  std::vector<double> intensities;
  for (const BeatFeatures& bar : bars) {
    if (bar.loudness > silenceDb + 1) intensities.push_back(intensityOf(bar));
  }
  IntensityRange range;
  if (!intensities.empty()) range = {percentile(intensities, 10), percentile(intensities, 90)};

  std::vector<Shape> labelShapes;
  for (size_t s = 0; s < starts.size(); ++s) {
    Section section;
    section.firstBar = starts[s];
    section.barCount = (s + 1 < starts.size() ? starts[s + 1] : bars.size()) - starts[s];
    const Shape shape = meanShape(bars, section.firstBar, section.barCount);
    section.label = labelShapes.size();
    for (size_t l = 0; l < labelShapes.size(); ++l) {
      if (distance(shape, labelShapes[l]) < sameSound) {
        section.label = l;
        break;
      }
    }
    if (section.label == labelShapes.size()) labelShapes.push_back(shape);

    double intensity = 0;
    for (size_t k = section.firstBar; k < section.firstBar + section.barCount; ++k) intensity += intensityOf(bars[k]);
    intensity /= static_cast<double>(section.barCount);
    const double place = range.place(intensity);
    section.intensity = intensityAtPlace(place);
    section.climax = range.contrasted() && place >= climaxPlace && section.barCount >= minSectionBars;

    for (size_t p = 0; p < section.barCount; p += phraseBars) {
      // A phrase shorter than half a phrase stays with the one before.
      if (p == 0 || section.barCount - p >= phraseBars / 2) section.phraseStarts.push_back(p);
    }
    sections.push_back(section);
  }
  return sections;
}
