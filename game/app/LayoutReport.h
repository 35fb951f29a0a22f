#pragma once
// What the UI shows, as rectangles: for every screen on the canvas that is shown,
// each of its own elements (the screen object's direct children) with the window
// rectangle around its visible graphics (and, as "Model", the 3D model a result
// screen or the shop stands in its layout), beside the screen's size and safe area.
// Written as JSON by `--layout-report FILE` when a `--screenshot` run ends, so a
// test can look for elements that overlap or leave the safe area.
#include <filesystem>
#include <string>

std::string LayoutReport();
bool WriteLayoutReport(const std::filesystem::path& file);
