// The module's objects with a deliberate lifetime.
#include "host/ModuleStatics.h"
#include "host/ManualStatic.h"

namespace {

ManualStatic<AcApDataManager<CDocData>> g_docDataManager;

} // namespace

void ConstructModuleStatics() {
    g_docDataManager.Construct();
}

void DestroyModuleStatics() {
    g_docDataManager.Destroy();
}
