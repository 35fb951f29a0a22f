#pragma once
// The browser build's app icon (the web app manifest's 192 and 512 pixel icons).
#include "tools/atlas/Raster.h"

namespace atlas {

Raster DrawAppIcon(int size);

}  // namespace atlas
