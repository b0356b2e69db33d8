// Cut and paste over X selections and Motif drag and drop. The owner
// offers one private target holding a 4-byte value on "CLIPBOARD", plus
// conversions to other targets computed on request: "TARGETS" lists the
// private target and each conversion whose availability test answers 1; a
// conversion answers with its converter's text (8-bit, the ending zero
// counted). Drop sites take data of their import targets from drags.
#ifndef VK_VKCUTPASTE_H
#define VK_VKCUTPASTE_H

#include <X11/Intrinsic.h>

#include <string>
#include <vector>

//! Makes the text for a conversion: sets *text (allocated with XtMalloc,
//! handed over) and *length; answers 1, or 0 when it delivered nothing.
typedef int (*VkConvertProc)(Widget requestor, XtPointer data, Atom target, char** text,
                             unsigned long* length);
//! Whether a conversion can be offered for the data now: 1 or 0.
typedef int (*VkConvertibleProc)(XtPointer data);
//! Receives dropped data of one of the site's import targets.
typedef void (*VkDropProc)(Widget site, Atom target, const char* data, unsigned long length,
                           XtPointer clientData);

//! One application's clipboard, owned through a widget's window.
class VkCutPaste {
public:
    //! Selections are owned through w (which must be realized to own).
    explicit VkCutPaste(Widget w);
    ~VkCutPaste();

    //! The private target: its name and type, the data format (8) and how
    //! the data is kept (2: copied when the clipboard is taken). The two
    //! last arguments are unused.
    void registerTarget(const char* target, const char* type, int format, int keep,
                        XtPointer unused1 = nullptr, XtPointer unused2 = nullptr);
    //! A conversion from the private target to another.
    void registerConversion(Atom from, Atom to, VkConvertProc convert,
                            VkConvertibleProc convertible, XtPointer clientData);
    //! Takes "CLIPBOARD" with the private target's 4-byte value; False when
    //! the server refused or nothing is registered.
    Boolean own(const void* value, Time time = CurrentTime);
    //! Gives the clipboard up.
    void disown();
    //! Whether this object holds the clipboard.
    Boolean owns() const { return _owned; }

    //! Makes w a drop site for the targets; proc gets each drop's data.
    static void addDropSite(Widget w, const std::vector<std::string>& targets, VkDropProc proc,
                            XtPointer clientData);

private:
    struct Conversion {
        Atom from, to;
        VkConvertProc convert;
        VkConvertibleProc convertible;
        XtPointer clientData;
    };
    static Boolean convertSelection(Widget w, Atom* selection, Atom* target, Atom* type,
                                    XtPointer* value, unsigned long* length, int* format);
    static void loseSelection(Widget w, Atom* selection);
    Boolean convert(Widget w, Atom target, Atom* type, XtPointer* value, unsigned long* length,
                    int* format);

    Widget _widget;
    Atom _clipboard, _targets, _private, _type;
    int _format;
    unsigned char _value[4];
    Boolean _owned;
    std::vector<Conversion> _conversions;
};

//! File names from our desktop's icon data: absolute paths, one a line.
std::vector<std::string> VkIconDataToFileNames(const char* data, unsigned long length);

#endif
