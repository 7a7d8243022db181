/* A C program using the exported choosers where no window can be shown: each answers as
   cancelled, says why on standard error, and nothing waits. */
#include <stdio.h>

#include "varnelui.h"

int main(void) {
    char name[64] = "stale";
    int32_t colour = 0xFF, full = 1;
    if (SHOWOPEN(NULL, "Open", NULL, name, (int32_t)sizeof name) != -1 || name[0] != '\0')
        return 1;
    if (SHOWSAVEA(NULL, "Save", "/tmp", "Text|*.TXT", name, (int32_t)sizeof name) != -1) return 2;
    if (SELECTCOLOUR(NULL, &colour, &full) != -1) return 3;
    if (GETMULTIPLEFILES(NULL, NULL, name, (int32_t)sizeof name) != 0) return 4;
    puts("every chooser answered as cancelled");
    return 0;
}
