// Where the screen's picture goes in a window of any size, and how large a window
// to open: pure arithmetic, so that every case can be tested without a display.
#pragma once

namespace paycalc {

struct PictureFit {
  int scale = 0;                                 // whole factor (pixels stay square and sharp), 0 when smoothed
  int left = 0, top = 0, width = 0, height = 0;  // the picture's place in the area
  bool operator==(const PictureFit&) const = default;
};

// The picture in an area of areaWidth x areaHeight pixels, centred: at the largest
// whole factor that fits (at most forcedScale when one is given), or, when no whole
// factor fits or smooth is asked for, as large as fits keeping its proportions.
PictureFit FitPicture(int areaWidth, int areaHeight, int pictureWidth, int pictureHeight, int forcedScale, bool smooth);

// The largest whole factor at which a window of the picture, with its frame,
// lies within the usable area of the display; at least 1.
int DefaultWindowScale(int usableWidth, int usableHeight, int pictureWidth, int pictureHeight, int frameWidth,
                       int frameHeight);

}  // namespace paycalc
