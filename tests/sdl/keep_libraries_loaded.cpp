// keep_libraries_loaded.cpp -- linked into the SDL programs of the sanitizer
// build only. SDL loads its video and audio drivers with dlopen and drops them
// at exit; what those libraries hold would then be reported as leaks from an
// unknown module. Keeping them loaded until the process ends leaves their
// memory reachable, so LeakSanitizer reports only real leaks.
extern "C" int dlclose(void*) { return 0; }
