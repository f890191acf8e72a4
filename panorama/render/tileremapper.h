// Fills a panorama with one face: every target pixel that the face sees gets its bilinear
// sample, blended over what earlier faces left.
#pragma once

class PerspectiveView;
class SphericalView;

// Does nothing when either view is missing.
void TileRemapper(SphericalView* target, PerspectiveView* source);
