#pragma once
// How a drawing combines with what the back buffer holds.
enum BlendMode { alphaBlend, lightBlend, maskBlend };
