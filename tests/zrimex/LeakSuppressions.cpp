// Fontconfig keeps its font cache for the life of the process; the leak checker would report it when the
// print tests have measured text.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
