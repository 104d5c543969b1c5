// Where the picture goes in a window of any size, and which of its pixels a point of the
// window shows. The picture keeps its shape: what it leaves of the window is bars at the
// sides or at the top and bottom. It is shown at the largest whole multiple of its size
// that fits, so that every pixel of it is a square of the same size and text keeps its
// strokes even; in a window smaller than the picture it is shrunk to fit, filtered
// smoothly rather than dropping rows and columns of pixels.
//
// Pure: no SDL.
#pragma once

namespace platform
{

struct PICTURE_FIT
{
    int left = 0, top = 0;       // the picture's top left corner in the window
    int width = 0, height = 0;   // its size there
    bool smooth = false;         // shrunk: filtered, not sampled
};

// The picture's place in a window of windowWidth x windowHeight. A picture or window
// without pixels fills the window unscaled.
PICTURE_FIT FitPicture(int windowWidth, int windowHeight, int pictureWidth, int pictureHeight);

// The picture's pixel under the window point (x, y), in place; a point on a bar gives the
// nearest pixel of the picture's edge.
void WindowToPicture(const PICTURE_FIT &fit, int pictureWidth, int pictureHeight, int &x, int &y);

// The size a window opens at for a picture of pictureWidth x pictureHeight: the picture's
// own (a mode of 320 pixels or 200 lines twice), made smaller in the picture's shape when
// it would not fit the room the screen leaves inside the window's frame (roomWidth x
// roomHeight), so that none of it lies off the screen. A room without pixels (not known)
// limits nothing.
struct WINDOW_SIZE
{
    int width = 0, height = 0;
};
WINDOW_SIZE WindowSizeFor(int pictureWidth, int pictureHeight, int roomWidth, int roomHeight);

} // namespace platform
