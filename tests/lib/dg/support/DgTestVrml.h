// Parses VRML 2.0 text written by the VRML action back through the
// toolkit's reader: the header line goes in front, every EXTERNPROTO the
// text declares gets a stub PROTO file (same interface, empty body) in a
// temporary folder on the reader's directory list, and every prototype
// instance is listed with its fields as the toolkit prints them.
#ifndef DG_TEST_VRML_H
#define DG_TEST_VRML_H

#include <map>
#include <string>
#include <vector>

//! One prototype instance read back.
struct DgTestVrmlInstance {
    std::string proto;                          //!< the prototype's name
    std::map<std::string, std::string> fields;  //!< field name to printed value
};

//! Reads "#VRML V2.0 utf8" followed by text. False (with a reason in error)
//! when it does not read; instances in document order otherwise, those
//! held in node fields of other instances after their holder.
bool dgTestParseVrml(const std::string& text, std::vector<DgTestVrmlInstance>& instances, std::string& error);

#endif
