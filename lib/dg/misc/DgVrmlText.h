// VRML text gathered for one glyph and written to the export stream in one
// piece. Numbers print as printf's %g does in the C locale (at most six
// significant digits, a '.' whatever the process locale); strings go out
// quoted with their quotes and backslashes escaped, so that data cannot
// end a string early.
#ifndef DGVRMLTEXT_H
#define DGVRMLTEXT_H

#include <ostream>
#include <string>

//! Text of a VRML export being written.
class DgVrmlText {
public:
    //! Appends text as it is.
    DgVrmlText& operator<<(const char* text)
    {
        _text += text;
        return *this;
    }
    //! Appends one character.
    DgVrmlText& operator<<(char c)
    {
        _text += c;
        return *this;
    }
    //! Appends value in %g form.
    DgVrmlText& operator<<(double value);
    //! Appends value in decimal.
    DgVrmlText& operator<<(long value);
    DgVrmlText& operator<<(int value) { return *this << long(value); }
    DgVrmlText& operator<<(unsigned value) { return *this << long(value); }

    //! Appends text between double quotes, escaping '"' and '\'.
    DgVrmlText& quoted(const char* text);

    //! What was gathered.
    const std::string& text() const { return _text; }
    //! Writes what was gathered to out, flushes it and starts empty.
    void writeTo(std::ostream& out);

private:
    std::string _text;
};

#endif
