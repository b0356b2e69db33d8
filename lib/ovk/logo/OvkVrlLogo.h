// The product logo in the corner of the start-up form and of the viewer
// window: a colour image on a deep TrueColor visual when the display has
// one, a two-colour bitmap otherwise, kept centred in its window.
#ifndef LIB_OVK_LOGO_OVKVRLLOGO_H
#define LIB_OVK_LOGO_OVKVRLLOGO_H

#include <vector>

#include "lib/ovk/logo/OvkVrlLogoUI.h"
#include "lib/ovk/misc/OvkInterfaceEntry.h"

//! Logo panel component. The visual is chosen once, by the first panel.
class OvkVrlLogo : public OvkVrlLogoUI {
public:
    OvkVrlLogo(const char* name, Widget parent);
    explicit OvkVrlLogo(const char* name);
    //! Frees the drawing context.
    ~OvkVrlLogo() override;
    const char* className() override;

    //! Centres the image in the window's new size and asks for a redraw.
    void resizeLogo(Widget w, XtPointer callData) override;
    //! Draws the image, masked, at the centred place.
    void redrawLogo(Widget w, XtPointer callData) override;

    //! The depth of the TrueColor visual to use among those offered: the
    //! largest, or when that exceeds 24 the smallest of at least 24; 0 when
    //! none is offered or the depth is below 8 (the bitmap is used then).
    static int chooseDepth(const std::vector<int>& trueColorDepths);
    //! Whether the panels show the colour image (after the first panel).
    static Boolean usesTrueColor() { return _trueColor; }
    //! The depth of the logo's image.
    static int logoDepth() { return _depth; }
    //! Forgets the process's choice, so that the next panel chooses again;
    //! with forceBitmap it takes the bitmap whatever the display offers.
    //! For tests; panels of the old choice must be gone.
    static void resetVisualChoice(Boolean forceBitmap);

    //! One component of a colour that, half-and-half with got, looks like
    //! wanted: 2 x wanted - got, held to 0..65535.
    static unsigned short complementingColorComponent(unsigned short wanted, unsigned short got);

    static VkComponent* CreateOvkVrlLogo(const char* name, Widget parent);
    static const OvkInterfaceEntry* RegisterOvkVrlLogoInterface();

private:
    static void chooseVisual(Widget parent, Widget panel);
    void matchBackground(Widget parent);
    void makeGC();

    static Boolean _calculatedVisual;
    static Boolean _forceBitmap;
    static Boolean _trueColor;
    static Visual* _visual;
    static Colormap _colormap;
    static int _depth;
    static Pixmap _pixmap;
    static Pixmap _mask;
    static unsigned _pixmapWidth;
    static unsigned _pixmapHeight;

    GC _gc;
    unsigned short _width;
    unsigned short _height;
};

#endif
