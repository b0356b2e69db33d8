// The transport buttons' images in XPM form.
#ifndef LIB_OVK_TRANSPORT_AVTRANSPORTICONS_H
#define LIB_OVK_TRANSPORT_AVTRANSPORTICONS_H

#include <string>
#include <vector>

//! One button's image: its pixels and the fill colour when pressed.
struct AvTransportIcon {
    int width;                  //!< pixels
    int height;                 //!< pixels
    const char* const* pixels;  //!< height rows of width characters
    const char* pressedFill;    //!< "#RRGGBB" of the pressed image's fill
};

//! The icon of a button (AvTransport::AvTransportButtons order).
const AvTransportIcon& avTransportIcon(int button);

//! The released or pressed image as XPM lines (values, colours, pixels),
//! with the colour symbols "background", "darkShadow", "lightShadow" and
//! "fillColor".
std::vector<std::string> avTransportXpm(const AvTransportIcon& icon, bool pressed);

#endif
