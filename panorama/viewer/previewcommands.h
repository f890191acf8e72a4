// The script commands of the preview window, which drive it as a user would:
//   panorama-preview IMAGE [fov=DEG] [ini=PATH]   shows a picture in the preview window
//   panorama-view FILE [size=WxH]                 loads a panorama file into an engine bound to a
//                                                 headless window (320x240), replacing the last one
//   panorama-input key NAME [ctrl] [shift] | drag X,Y X,Y | click X,Y | dblclick X,Y | mci-done
//                                                 input to the current engine window; mci-done
//                                                 delivers the end of the current MCI play,
//                                                 which the shell ends before (nothing else may)
//   panorama-frames N                             lets N frames of the current engine pass and
//                                                 names the media objects of panorama-view that
//                                                 ended meanwhile
//   panorama-snapshot OUT.bmp                     writes the current engine window's pixels and
//                                                 names the size of the panorama it shows
// The current engine window is the one the last command that showed a panorama set (the preview's
// view window after panorama-preview, the headless window after panorama-view). Key names: left, right, up, down,
// space, f12; a key is pressed and released, its modifiers held down for the press.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include <windows.h>

void SetCurrentEngineWindow(HWND window);
HWND CurrentEngineWindow();
// Ends the engine of panorama-view and its window (else they go at unload): a process that forks
// (a death test) must hold no engine, whose threads its child would wait for.
void ClosePanoramaView();

// Each gives the error text, or empty when done.
std::string RunPanoramaPreview(const std::vector<std::string>& words, std::ostream& out);
std::string RunPanoramaView(const std::vector<std::string>& words, std::ostream& out);
std::string RunPanoramaInput(const std::vector<std::string>& words, std::ostream& out);
std::string RunPanoramaFrames(const std::vector<std::string>& words, std::ostream& out);
std::string RunPanoramaSnapshot(const std::vector<std::string>& words, std::ostream& out);
