/* A program built against an installed Varnel, through pkg-config or find_package(Varnel):
   one call into each of libvarnel, libmorvath and libkelvo (which must find its
   implementation beside it). Exits 0 when every answer is right. */
#include <math.h>
#include <stdio.h>

#include "kelvo.h"
#include "morvath.h"
#include "varnel.h"

int main(void) {
    char reason[512];
    if (vlkLoadStatus(reason, (int32_t)sizeof reason) != VLK_STATUS_OK) {
        fprintf(stderr, "kernel not loaded: %s\n", reason);
        return 1;
    }
    float window[5] = {1, 1, 1, 1, 1};
    vlksWinBartlett(window, 5);
    const uint8_t bytes[2] = {1, 2};
    const float x[3] = {0, 1, 2}, y[3] = {1, 3, 5};
    float slope = 0, intercept = 0;
    if (window[1] != 0.5f || CFBINLONG(bytes, 2) != 258 ||
        LINLEASTSQUARES(x, y, 3, &slope, &intercept) != 1 || fabsf(slope - 2) > 1e-6f) {
        fprintf(stderr, "wrong answers: %g %d %g\n", window[1], CFBINLONG(bytes, 2), slope);
        return 1;
    }
    puts("varnel, morvath and kelvo reached");
    return 0;
}
