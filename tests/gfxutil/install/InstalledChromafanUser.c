/* A C program of a programmer who installed the two objects: the installed
 * headers and chromafan.o and texlume.o only. Expands a line with chromafan
 * and takes texlume's functions' addresses so that the object is linked. */
#include <chromafan.h>
#include <texlume.h>

#include <stdio.h>
#include <string.h>

int main(void)
{
    const unsigned char in[8] = {10, 20, 30, 40, 50, 60, 70, 80};
    unsigned char out[16];
    const unsigned char want[16] = {30, 20, 10, 255, 30, 40, 10, 255,
                                    70, 60, 50, 255, 70, 80, 50, 255};
    if (chromafan(4, in, out) != out + 16 || memcmp(out, want, 16) != 0) {
        fprintf(stderr, "chromafan expanded the line wrongly\n");
        return 1;
    }
    void (*texture)(int*, unsigned, int, int, int) = createTexture;
    if (!texture || !getFBConfig || !BuildVideoLists || !BuildGfxLists) {
        fprintf(stderr, "texlume's functions are missing\n");
        return 1;
    }
    printf("chromafan and texlume linked from the install\n");
    return 0;
}
