// A top-level window: a shell with a Motif main window that shows one view.
#ifndef VK_VKSIMPLEWINDOW_H
#define VK_VKSIMPLEWINDOW_H

#include "Vk/VkComponent.h"

//! Top-level window without menus; its base widget is the shell.
class VkSimpleWindow : public VkComponent {
public:
    //! Makes the shell (unrealized) and its main window widget.
    VkSimpleWindow(const char* name, ArgList args = nullptr, Cardinal argCount = 0);
    ~VkSimpleWindow() override;

    const char* className() override;
    //! Realizes (first time: then afterRealizeHook) and maps the window.
    void show() override;
    //! Withdraws the window.
    void hide() override;
    //! De-iconifies and shows the window.
    virtual void open();
    //! Raises the window above its siblings.
    virtual void raise();
    //! Iconifies the window.
    virtual void iconify();
    //! Called when the window manager asks to close the window: deletes it when okToQuit allows.
    virtual void handleWmDeleteMessage();
    //! Called when the window manager asks to quit the application.
    virtual void handleWmQuitMessage();
    //! Called once, right after the shell is realized.
    void afterRealizeHook() override;

    //! Makes w (a child of mainWindowWidget) the window's view.
    virtual void addView(Widget w);
    //! Makes the component's base widget the view.
    virtual void addView(VkComponent* component);
    //! Drops the view (the widget itself stays).
    virtual void removeView();
    //! The view widget, or NULL.
    Widget viewWidget() const { return _viewWidget; }
    //! The Motif main window, the parent for the view.
    Widget mainWindowWidget() const { return _mainWindowWidget; }

    //! Title from a resource key (its text, else the key itself).
    void setTitle(const char* key);
    //! The current title.
    const char* getTitle() const { return _title; }
    //! Icon name from a resource key (its text, else the key itself).
    void setIconName(const char* key);
    //! Whether the window is mapped.
    Boolean visible() const { return _visible; }

protected:
    Widget _mainWindowWidget;
    Widget _viewWidget;

private:
    static void wmDeleteCallback(Widget, XtPointer clientData, XtPointer);
    static void wmQuitCallback(Widget, XtPointer clientData, XtPointer);

    char* _title;
    Boolean _visible;
};

#endif
