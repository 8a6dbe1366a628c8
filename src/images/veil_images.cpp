// Placeholder until the veils are drawn.
#include "images/veil_images.h"

std::array<ImagePtr, 7> veilImages;
int32_t veilIndex = 1;

ImagePtr grabAlphaMask(int, int, int, int) { return nullptr; }
ImagePtr grabBlackKeyed(int, int, int, int) { return nullptr; }
void makeVeilImages(int) {}
