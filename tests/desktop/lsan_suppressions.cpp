// Leaks of the system libraries SDL starts (they keep a little memory for the whole run); the
// host's own allocations are still checked.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

// The leak checker of GCC 12 records every dynamic TLS block it sees handed out, and guesses the
// bounds of one that starts 16 bytes into a page from the 16 bytes before it. The GL driver's block
// is a plain heap block: when the heap's layout puts it there, the bounds are garbage and the check
// crashes at exit. Not recording them loses no root: glibc's thread vector, in the thread's own
// static block, which is still scanned, points to every such block.
extern "C" const char* __lsan_default_options() { return "intercept_tls_get_addr=0"; }
