#pragma once

// Registers the embedded pictures (":/images/images/...", ":/teams/images/...",
// ":/class_icons/images/class_icons/..."). They live in a static library, whose resource
// initialiser the linker would otherwise leave out, so every program and test that shows them
// calls this once before loading the first picture. Calling it again does nothing.
void vtrInitResources();
