// Each instrument renders its events additively into a stereo buffer, starting exactly at the
// event's sample so that every drum hit lands on the grid.
#pragma once

#include <vector>

#include "score.h"
#include "stereo_buffer.h"

namespace songmaker {

void renderKicks(StereoBuffer& out, const std::vector<Hit>& hits);
void renderSnares(StereoBuffer& out, const std::vector<Hit>& hits);
void renderClosedHats(StereoBuffer& out, const std::vector<Hit>& hits);
void renderOpenHats(StereoBuffer& out, const std::vector<Hit>& hits);
void renderCrashes(StereoBuffer& out, const std::vector<Hit>& hits);
void renderRisers(StereoBuffer& out, const std::vector<Note>& sweeps);

void renderBass(StereoBuffer& out, const std::vector<Note>& notes);
void renderPad(StereoBuffer& out, const std::vector<Note>& notes);
void renderLead(StereoBuffer& out, const std::vector<Note>& notes);
void renderPluck(StereoBuffer& out, const std::vector<Note>& notes);

}  // namespace songmaker
