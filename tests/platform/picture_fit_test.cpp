// Where the picture goes in a window of another size, and which way frames reach the window.
#include <gtest/gtest.h>

#include "platform/sdl/picture_fit.h"
#include "platform/sdl/presentation_path.h"

namespace {
TEST(PictureFit, LargestCentredRectangleWithTheAspectKeptInsideTheWindow) {
  struct Case {
    int pictureWidth, pictureHeight, windowWidth, windowHeight;
    PictureRect expected;
  } cases[] = {
      {640, 640, 640, 640, {0, 0, 640, 640}},          // its own size: pixel for pixel
      {640, 640, 1920, 1080, {420, 0, 1080, 1080}},    // wide screen: black left and right
      {640, 640, 1080, 1920, {0, 420, 1080, 1080}},    // tall screen: black above and below
      {600, 400, 1920, 1080, {150, 0, 1620, 1080}},    // the recorder's window
      {600, 400, 1024, 768, {0, 43, 1024, 682}},       // rounded down, never past the window
      {640, 640, 1366, 767, {299, 0, 767, 767}},       // odd margins: the extra pixel on the right
      {640, 640, 0, 0, {0, 0, 0, 0}},                  // a window without area shows nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pictureWidth << "x" << c.pictureHeight << " in " << c.windowWidth
                                    << "x" << c.windowHeight);
    PictureRect fit = fitPicture(c.pictureWidth, c.pictureHeight, c.windowWidth, c.windowHeight);
    EXPECT_EQ(fit, c.expected);
  }
}

TEST(PresentationPath, AcceleratedRendererOnlyWhereAGpuServesTheWindow) {
  using P = PresentationPath;
  auto x11 = [](bool renderNode, bool dri, bool nvidia = false) {
    PresentationFacts f;
    f.x11 = true;
    f.renderNode = renderNode;
    f.directRendering = dri;
    f.nvidiaGlx = nvidia;
    return f;
  };
  struct Case {
    const char* name;
    PresentationFacts facts;
    P expected;
  } cases[] = {
      {"GPU under X with direct rendering", x11(true, true), P::renderer},
      {"NVIDIA's own GLX", x11(false, false, true), P::renderer},
      {"Xvfb on a machine with a GPU", x11(true, false), P::surface},
      {"no GPU", x11(false, false), P::surface},
      {"direct rendering offered but no GPU device", x11(false, true), P::surface},
      {"not X11 (Wayland): SDL has no path without GL there", PresentationFacts{}, P::renderer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(choosePresentationPath(c.facts), c.expected);
  }

  // What the user or the environment asks for comes first.
  PresentationFacts gpu = x11(true, true), none = x11(false, false);
  gpu.softwareGl = "1";
  EXPECT_EQ(choosePresentationPath(gpu), P::surface) << "LIBGL_ALWAYS_SOFTWARE";
  gpu.softwareGl = "0";
  EXPECT_EQ(choosePresentationPath(gpu), P::renderer) << "LIBGL_ALWAYS_SOFTWARE=0";
  none.renderDriver = "opengl";
  EXPECT_EQ(choosePresentationPath(none), P::renderer) << "a renderer named in SDL_RENDER_DRIVER";
  none.renderDriver = "software";
  EXPECT_EQ(choosePresentationPath(none), P::surface) << "SDL_RENDER_DRIVER=software";
  none.askedFor = "renderer";
  EXPECT_EQ(choosePresentationPath(none), P::renderer) << "KALVORA_PRESENT=renderer";
  gpu.askedFor = "surface";
  EXPECT_EQ(choosePresentationPath(gpu), P::surface) << "KALVORA_PRESENT=surface";
}
}  // namespace
