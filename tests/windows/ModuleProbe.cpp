// The smallest module: one exported function, so that its export directory exists.
extern "C" __declspec(dllexport) int QuenmarModuleProbe() {
    return 1;
}
