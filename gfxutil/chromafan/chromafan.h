/* chromafan: expansion of packed 4:2:2 YUV pixels into full pixels.
 *
 * Input: one 4-byte group (b0, b1, b2, b3) per two pixels; b1 is the first
 * pixel's luma, b3 the second's, b0 and b2 the chroma pair both share. A line
 * of n pixels takes 2 * n bytes.
 *
 * Output: per group the pixels (b2, b1, b0, 255) and (b2, b3, b0, 255) for
 * chromafan, (b2, b1, b0) and (b2, b3, b0) for chromafan_p.
 *
 * Any pixel count is handled exactly: nothing is written past n output pixels
 * and nothing read past 2 * n input bytes. With an odd n the last pixel's
 * group is cut after its luma byte, so its b2 is unknown: it takes the b2 of
 * the group before it (the nearest sample of that chroma), or 128 (no colour)
 * when n is 1.
 *
 * Buffers need no alignment and must not overlap. Both functions return the
 * end of what they wrote, so that the result can be the output pointer of the
 * call for the next line. They keep no state and are safe to call from any
 * thread. */
#ifndef GFXUTIL_CHROMAFAN_CHROMAFAN_H
#define GFXUTIL_CHROMAFAN_CHROMAFAN_H

#ifdef __cplusplus
extern "C" {
#endif

/*! Expands n pixels to 4 bytes each; returns out + 4 * n. A negative n writes
 *  nothing, is reported on standard error and returns out. */
void* chromafan(int n, const void* in, void* out);

/*! Expands n pixels to 3 bytes each; returns out + 3 * n. */
void* chromafan_p(unsigned n, const void* in, void* out);

#ifdef __cplusplus
}
#endif

#endif
