// Placeholder until the brushes are drawn.
#include "images/brush_images.h"

std::array<ImagePtr, 7> brushImages;

void makeBrushImages() {}
