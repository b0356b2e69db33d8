// The scrolling credits of the about box: text lines drawn with the X
// server's font as OpenGL display lists, entering from the bottom edge and
// moving up one pixel a step until the last has left the top, then again.
#ifndef KINETROPE_ABOUT_CREDITS_H
#define KINETROPE_ABOUT_CREDITS_H

#include <GL/glx.h>

#include <string>
#include <vector>

#include "Vk/VkInterfaceEntry.h"
#include "kinetrope/about/CreditsUI.h"

//! The timer of the running scroll (0 when none runs).
extern XtIntervalId AboutWorkProdId;

//! Stops the running scroll, if any.
void stopCreditsScroll();

//! The credits view.
class Credits : public CreditsUI {
public:
    static constexpr int kMaxLines = 30;
    static constexpr int kLineSpacing = 22;
    static constexpr int kLeftMargin = 25;

    Credits(const char* name, Widget parent);
    explicit Credits(const char* name);
    ~Credits() override;
    const char* className() override;

    //! A new view, shown, for an interface builder.
    static Credits* CreateCredits(const char* name, Widget parent);
    //! The settings an interface builder may offer: none (the table's end
    //! record alone).
    static const VkInterfaceEntry* RegisterCreditsInterface();

    //! Appends a line; ignored once kMaxLines are held.
    void add(const char* text);
    //! Restarts the scroll from the bottom and makes sure it runs.
    void draw();
    //! One scrolling step.
    void credits_CB();
    //! Pixels scrolled since the last restart.
    int scrollPosition() const { return _scroll; }
    //! Lines held.
    int lineCount() const { return static_cast<int>(_lines.size()); }

protected:
    void expose(Widget w, XtPointer callData) override;
    void ginit(Widget w, XtPointer callData) override;
    void input(Widget w, XtPointer callData) override;
    void resize(Widget w, XtPointer callData) override;
    void widgetDestroyed() override;

private:
    void release();
    static void creditsWP(XtPointer clientData, XtIntervalId* id);
    void schedule();
    void makeRasterFont();
    void printString(const std::string& text);
    void setProjection(int width, int height);
    bool makeCurrent();

    GLXContext _context;
    GLuint _fontBase;
    int _scroll;
    std::vector<std::string> _lines;
    int _height;
};

#endif
