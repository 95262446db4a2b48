#pragma once
// The X display that Wine shows its windows on, seen from the Unix side: input events sent
// through xdotool, as a user's mouse and keyboard send them, and pictures of X windows taken
// with xwd, so that what the picture shows is what a user sees, frames and captions included.
#include <testkit/WindowPixels.h>

#include <string>

namespace testkit {

// Runs xdotool with the arguments; false when it did not run or failed.
bool XInput(const std::string& arguments);

// The named X window (a Wine virtual desktop is "NAME - Wine desktop") as it shows now; no
// pixels when there is no such window.
Pixels XWindowPixels(const std::string& windowName);

// The picture in an X window dump of 24 or 32 bits a pixel (what xwd writes); no pixels when
// the bytes are not such a dump.
Pixels PixelsOfXwd(const std::string& bytes);

} // namespace testkit
