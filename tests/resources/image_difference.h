// How far a committed image is from a fresh drawing of it. Antialiased drawing is not bit-exact
// from one CPU or build of the libraries to another, so the two are compared within rounding.
#pragma once

#include <QString>

class QImage;

struct Image_Difference
{
    int pixels = 0;    // in the image
    int differing = 0; // pixels with any channel off
    int largest = 0;   // the largest difference in one channel, 0 to 255
};

// Compared as premultiplied ARGB, the colour a pixel adds to what lies under it: a rounding step
// in a faint pixel's colour is not seen, and does not count. Images of different sizes differ
// everywhere.
Image_Difference image_difference(const QImage &expected, const QImage &actual);

// Rounding moves a channel by a step or two, and only where something was blended.
constexpr int kRoundingPerChannel = 2;
constexpr int kRoundingPercentOfPixels = 25;

bool within_rounding(const Image_Difference &d);

// "12 of 196 pixels differ, by up to 3 in a channel"
QString describe(const Image_Difference &d);
