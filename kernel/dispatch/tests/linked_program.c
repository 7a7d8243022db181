/* A plain C program linked against libkelvo.so: it transforms a short signal there and
   back through the dispatcher and exits 0 when the round trip gives the input back. */
#include <math.h>
#include <stdio.h>

#include "kelvo.h"

int main(void) {
    enum { kOrder = 6, kN = 1 << kOrder };
    float data[kN + 2], original[kN];
    for (int i = 0; i < kN; ++i)
        original[i] = data[i] = (float)sin(0.3 * i) + 0.25f * (float)(i % 5);
    vlksRealFft(data, kOrder, VLK_FORWARD);
    vlksCcsFft(data, kOrder, VLK_INVERSE);
    for (int i = 0; i < kN; ++i) {
        if (fabsf(data[i] - original[i]) > 1e-5f) {
            fprintf(stderr, "sample %d: %g instead of %g\n", i, data[i], original[i]);
            return 1;
        }
    }
    float ones[5] = {1, 1, 1, 1, 1};
    vlksWinBartlett(ones, 5);
    if (ones[2] != 1.0f || ones[1] != 0.5f) return 1;
    puts("kernel reached through kelvo");
    return 0;
}
