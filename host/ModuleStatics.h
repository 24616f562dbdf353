// The module's objects with static storage whose construction and destruction are steps of the
// module's start and end.
#pragma once

#include "host/CDocData.h"
#include "host_standins/app_framework/AcApDataManager.h"

/// Static initialisation: constructs the data manager, which registers with the host's document
/// manager.
void ConstructModuleStatics();

/// Static destruction: destroys the data manager, which removes itself from the host's document
/// manager if there still is one.
void DestroyModuleStatics();
