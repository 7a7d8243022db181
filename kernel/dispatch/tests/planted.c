/* Stands in for a library planted in the current folder under another library's name: when
   it is loaded, its constructor leaves the file "loaded-<its file name>" in the current
   folder. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

__attribute__((constructor)) static void LeaveMarker(void) {
    Dl_info info;
    const char* name = "unknown";
    if (dladdr((void*)&LeaveMarker, &info) != 0 && info.dli_fname != NULL) {
        const char* slash = strrchr(info.dli_fname, '/');
        name = slash != NULL ? slash + 1 : info.dli_fname;
    }
    char marker[512];
    snprintf(marker, sizeof marker, "loaded-%s", name);
    FILE* f = fopen(marker, "w");
    if (f != NULL) fclose(f);
}
