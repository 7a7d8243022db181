/* A C program linked against libmorvath.so: the public header compiles as C and the library
   reaches the kernel through libkelvo.so at run time. */
#include <math.h>
#include <morvath.h>
#include <stdio.h>

int main(void) {
    float trace[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    float phase[5], amplitude[5];
    int32_t n = 7; /* the last index: 8 samples */
    float scale = 1;
    if (FFTI(trace, phase, amplitude, &n, &scale, "") != 5 || fabsf(scale - 8) > 1e-5f) {
        fprintf(stderr, "FFTI gave scale %g\n", scale);
        return 1;
    }
    float y = -1, x = 0;
    if (fabsf(ATAN2(&y, &x) + 1.5707963f) > 1e-6f) return 1;
    COMPARERESULT r;
    (void)r;
    puts("morvath linked");
    return 0;
}
