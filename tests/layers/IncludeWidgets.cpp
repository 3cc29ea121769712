// Planted by the layer check (CMakeLists.txt here): a layer that may include this header finds
// it, and one that may not must fail to.
#include "widgets/Fonts.h"
