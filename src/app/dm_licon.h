#pragma once

// The data module of the LICON export of bids and contracts (exports/licon). One instance
// is created at start-up; the export screen makes its own. It opens nothing when created.
#include "exports/licon/dm_licon.h"

namespace murav {

// The start-up instance, set while it exists.
extern TdmLicon* dmLicon;

}  // namespace murav
