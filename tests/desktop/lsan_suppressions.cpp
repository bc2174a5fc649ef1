// Leaks of the system libraries SDL starts (they keep a little memory for the whole run); the
// host's own allocations are still checked.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
