// The real window brings in the system's message bus, which stays connected for the life of the process by design.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the leak checker looks for this name.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
