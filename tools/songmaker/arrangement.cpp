/*
 * Lists the song's thirteen sections in playing order, which the composer and the beat planner
 * both walk from first to last.
 */
#include "arrangement.h"

namespace songmaker {

const std::vector<Section>& arrangement() {
  // Built on the first call and kept until exit, so returned references stay valid.
  static const std::vector<Section> sections = {
      {Part::Intro, 0, false}, {Part::Intro, 1, false},                           //
      {Part::Build, 0, false}, {Part::Build, 1, true},                            //
      {Part::Main, 0, false},  {Part::Main, 1, true},                             //
      {Part::Break, 0, false}, {Part::Break, 1, true},                            //
      {Part::Main, 2, false},  {Part::Main, 3, false},  {Part::Main, 4, true},    //
      {Part::Outro, 0, false}, {Part::Outro, 1, false},                           //
  };
  return sections;
}

}  // namespace songmaker
