#pragma once

// Both programs scale with the screen (a 2x screen gets twice the pixels, not half-sized windows) and pick
// the @2x pictures and the larger icon sizes there. Must run before the application object exists.
void enableHighDpi();
