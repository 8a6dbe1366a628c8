#pragma once
// Steps through the beats of a schedule in time with the music.
#include <cstdint>
#include <functional>
#include <utility>

#include "animation/animator.h"
#include "animation/beat_painter.h"
#include "schedule/beat_schedule.h"

class BeatPlayer {
 public:
  // `clock` is the time the picture keeps (playbackMillis in the program); `awaitsSound` tells
  // whether the music has started but is not heard yet (playbackAwaitsSound), none: never.
  explicit BeatPlayer(BeatSchedule schedule, std::function<int32_t()> clock,
                      std::function<bool()> awaitsSound = nullptr);
  explicit BeatPlayer(BeatSchedule schedule);

  // Waits for the music to be heard, keeping the picture before, then the beats one after another, then the keys and mouse buttons forgotten. Each beat starts at
  // the first beat's start plus the durations of the beats before it, however long each took.
  // A schedule with section marks starts a new veil at each mark, any other every 16 beats;
  // with carryPicture the first beat paints over the picture left before it, with a new veil.
  // Quit, at once, when the user asked to stop (Escape, a close request, Move::quit).
  Outcome playBeats(BeatPainter& painter, bool carryPicture = false);

  // Asked before each beat with the index of the beat about to start and the schedule being
  // played: it may change the records from that index on (never those before), and then returns
  // true. A schedule that comes while the song plays takes over this way.
  using ScheduleUpdate = std::function<bool(size_t next, BeatSchedule& schedule)>;
  void setScheduleUpdate(ScheduleUpdate update) { update_ = std::move(update); }
  // Asked before each beat: whether the song was sought since (the beat at the clock's new place
  // then starts at once, from its own start, with a new veil), is to be left (playBeats returns)
  // or the user asked to stop (playBeats returns quit).
  enum class Move { none, sought, leave, quit };
  void setMoves(std::function<Move()> moves) { moves_ = std::move(moves); }
  // After a seek that came once playBeats had returned (the music plays on after the beats):
  // the beats from the one at the clock's place, as playBeats plays them.
  Outcome playOn(BeatPainter& painter);

  // The schedule as played so far (with what updates made of it).
  const BeatSchedule& schedule() const { return schedule_; }

  // How much longer than its duration the last beat played took (negative: less).
  int32_t beatOverrun() const { return beatOverrun_; }

  // For a caller that keeps its own frame times (a video export): has the animator draw the
  // frame at `now`, ms after the first beat's start, in the beat that the player would be in at
  // that moment; false, with nothing drawn, once the beats are over. Times must not go back. As
  // in playBeats, every beat starts at the sum of the durations before it, and a beat whose time
  // passes between two frames is still set up.
  bool drawFrameAt(Animator& animator, int32_t now);

 private:
  enum class Veil { asUsual, overPicture, fresh };
  Outcome play(BeatPainter& painter, size_t first, int32_t firstStart, Veil veil);
  bool marksSections() const;
  Outcome waitForTheSound() const;
  bool startsVeil(size_t beat) const;
  // The beat the song's position falls in, and its start on the clock (the schedule's length
  // and the end of its last beat when the position is past them).
  std::pair<size_t, int32_t> beatAt(int32_t position) const;

  BeatSchedule schedule_;
  bool sectionMarks_;
  std::function<int32_t()> clock_;
  std::function<bool()> awaitsSound_;
  ScheduleUpdate update_;
  std::function<Move()> moves_;
  int32_t start_ = 0;  // the clock at the song's start: the first beat's start
  int32_t beatOverrun_ = 0;

  // Where drawFrameAt stands.
  size_t current_ = 0;
  bool begun_ = false;  // the current beat is set up
  bool drawable_ = false;
  int32_t currentStart_ = 0;
};
