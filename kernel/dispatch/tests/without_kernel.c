/* A plain C program linked against libkelvo.so that must live on when no implementation
   library can be bound: the 16-bit transforms return the status, every call leaves its
   buffers as they are, and vlkLoadStatus gives the status and the reason. It prints them and
   exits 0 when all of that holds. */
#include <stdio.h>
#include <string.h>

#include "kelvo.h"

int main(void) {
    char reason[1024];
    const int32_t status = vlkLoadStatus(reason, (int32_t)sizeof reason);
    VlkComplex16 complex16[4] = {{1, 2}, {3, 4}, {5, 6}, {7, 8}};
    int16_t real16[6] = {1, 2, 3, 4, 0, 0};
    int32_t scale = 0;
    const int32_t complexStatus = vlkvFft(complex16, 2, VLK_FORWARD, VLK_SCALE_ROUND, &scale);
    const int32_t realStatus = vlkwRealFft(real16, 2, VLK_FORWARD, VLK_SCALE_ROUND, &scale);
    float data[6] = {1, 2, 3, 4, 0, 0};
    vlksRealFft(data, 2, VLK_FORWARD);
    vlksWinHann(data, 4);
    vlksAutoCorr(data, 4, data, 2, VLK_AUTOCORR_NONE);
    const int untouched = complex16[0].re == 1 && complex16[3].im == 8 && real16[0] == 1 &&
                          real16[3] == 4 && data[0] == 1 && data[3] == 4 && data[4] == 0;
    printf("status %d %d %d untouched %d\n%s", status, complexStatus, realStatus, untouched,
           reason);
    return status == VLK_STATUS_NO_IMPLEMENTATION && complexStatus == status &&
                   realStatus == status && untouched && strlen(reason) > 0
               ? 0
               : 1;
}
