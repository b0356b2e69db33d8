// The logo panel's images.
#ifndef LIB_OVK_LOGO_OVKVRLLOGOIMAGES_H
#define LIB_OVK_LOGO_OVKVRLLOGOIMAGES_H

//! Width and height of both images, in pixels.
constexpr int kOvkLogoSize = 64;

//! The colour image in XPM form (values line, 13 colour lines, 64 rows).
extern const char* const ovkLogoXpm[];

//! The bitmap, 64 rows of 8 bytes, least significant bit first.
extern const unsigned char ovkLogoBits[];

#endif
