// The key rule: what each character does to the running choice, and how many random numbers
// it draws.
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "recorder/key_rule.h"

namespace {
enum Draw { none, paintingDrawn, brushDrawn };
// Negative, so that neither can be mistaken for a variety, painting or brush, which are 0 or more.
constexpr int unchanged = -1, drawn = -2;

// Each row starts from the same choice and the same seed, so rows do not influence each other.
TEST(KeyRule, EachCharacterChangesTheChoiceAsTheTableSays) {
  struct Case {
    int ch;
    bool alt;
    int variety, painting, brush;  // unchanged, drawn, or the value
    Draw draw;
  } cases[] = {
      {13, false, 1, unchanged, unchanged, none},
      {13, true, 1, unchanged, unchanged, none},
      {'1', true, 0, drawn, 0, paintingDrawn},
      {'5', true, 0, drawn, 4, paintingDrawn},
      {'7', true, 0, drawn, 6, paintingDrawn},
      {'1', false, 0, 0, drawn, brushDrawn},
      {'3', false, 0, 2, drawn, brushDrawn},
      {'5', false, 0, 4, drawn, brushDrawn},
      {'6', false, 0, unchanged, unchanged, none},
      {'7', false, 0, unchanged, unchanged, none},
      {8, false, 0, unchanged, unchanged, none},
      {8, true, 0, unchanged, unchanged, none},
      {'8', true, unchanged, unchanged, unchanged, none},
      {'9', false, unchanged, unchanged, unchanged, none},
      {'0', true, unchanged, unchanged, unchanged, none},
      {27, false, unchanged, unchanged, unchanged, none},
      {' ', false, unchanged, unchanged, unchanged, none},
      {'a', true, unchanged, unchanged, unchanged, none},
      {'1' + 128, false, unchanged, unchanged, unchanged, none},
      {255, true, unchanged, unchanged, unchanged, none},
  };
  // Painting 3 and brush 5 are values that no row sets, and variety 1 makes a reset to 0 visible.
  const RunningChoice before{1, 3, 5};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "character " << c.ch << (c.alt ? " with Alt" : ""));
    // The draws the rule should make, replayed from the same seed, and the draw after them.
    seedRandom(4242);
    // Alt with a digit draws a painting, a digit alone a brush. The -1 stands for no draw and is
    // not used by such rows.
    int expectedDraw = c.draw == paintingDrawn ? randInt(0, 4) : c.draw == brushDrawn ? randInt(0, 6) : -1;
    // Marks the place in the random sequence: if the rule draws once too often or too seldom, the
    // number that follows it is a different one.
    int nextDraw = randInt(0, 1 << 30);

    seedRandom(4242);
    RunningChoice choice = before;
    applyKeyRule(static_cast<uint8_t>(c.ch), c.alt, choice);
    // Must come straight after the rule, before anything else draws.
    EXPECT_EQ(randInt(0, 1 << 30), nextDraw) << "a different number of random draws";

    // Turns a table entry into the value to expect. For '3' without Alt: variety 0, painting 2,
    // and for the brush the number replayed above.
    auto expect = [&](int rule, uint8_t was) {
      return rule == unchanged ? was : rule == drawn ? expectedDraw : rule;
    };
    EXPECT_EQ(choice.variety, expect(c.variety, before.variety));
    EXPECT_EQ(choice.painting, expect(c.painting, before.painting));
    EXPECT_EQ(choice.brush, expect(c.brush, before.brush));
  }
}
}  // namespace
