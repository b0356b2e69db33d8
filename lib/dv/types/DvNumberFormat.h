// A caller's printf-style format for one cell, checked before use: literal
// text around exactly one conversion. Anything else prints "***", so no
// format from a configuration can reach printf unchecked.
#ifndef LIB_DV_TYPES_DVNUMBERFORMAT_H
#define LIB_DV_TYPES_DVNUMBERFORMAT_H

#include <cstddef>
#include <string>

//! A parsed one-conversion format.
class DvNumberFormat {
public:
    //! What the conversion prints.
    enum Kind { INVALID, INTEGER, FLOATING, TEXT };

    //! Parses format; kind() tells whether it is usable.
    explicit DvNumberFormat(const char* format);

    //! The conversion's kind (INVALID for a rejected format).
    Kind kind() const { return _kind; }
    //! True when the conversion carries the "," thousands flag.
    bool hasComma() const { return _comma; }

    //! Prints an integer through the format into buf ("***" unless the
    //! conversion is numeric; a floating conversion prints v as a double).
    void printInt(char* buf, size_t size, int v) const;
    //! Prints a double (an integer conversion prints it truncated).
    void printDouble(char* buf, size_t size, double v, const char* stopChars) const;
    //! Prints a text through a text conversion ("***" for any other).
    void printText(std::string& out, const char* text) const;

private:
    void wrap(char* buf, size_t size, const char* number) const;

    Kind _kind;              //!< what the conversion prints
    bool _comma;             //!< "," flag present (removed from _spec)
    std::string _prefix;     //!< literal text before, "%%" decoded
    std::string _suffix;     //!< literal text after, "%%" decoded
    std::string _spec;       //!< the conversion without "," and length letters
};

#endif
