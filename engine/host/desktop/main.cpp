// The desktop host's entry point.
#include "engine/host/desktop/desktop.h"

int main(int argc, char** argv) { return desk::runDesktop(argc, argv); }
