// The widgets of the credits view: a form holding a double-buffered RGBA
// OpenGL drawing area, whose callbacks reach the view's virtual operations.
#ifndef KINETROPE_ABOUT_CREDITSUI_H
#define KINETROPE_ABOUT_CREDITSUI_H

#include "Vk/VkComponent.h"

//! Form and drawing area of the credits view.
class CreditsUI : public VkComponent {
public:
    CreditsUI(const char* name, Widget parent);
    explicit CreditsUI(const char* name);
    ~CreditsUI() override;
    const char* className() override;

    //! The drawing area "glwidget".
    Widget glWidget() const { return _glwidget; }

protected:
    void create(Widget parent);
    virtual void expose(Widget w, XtPointer callData);
    virtual void ginit(Widget w, XtPointer callData);
    virtual void input(Widget w, XtPointer callData);
    virtual void resize(Widget w, XtPointer callData);

    Widget _glwidget;

private:
    static void exposeCallback(Widget w, XtPointer clientData, XtPointer callData);
    static void ginitCallback(Widget w, XtPointer clientData, XtPointer callData);
    static void inputCallback(Widget w, XtPointer clientData, XtPointer callData);
    static void resizeCallback(Widget w, XtPointer clientData, XtPointer callData);

    static String _defaultCreditsUIResources[];
};

#endif
