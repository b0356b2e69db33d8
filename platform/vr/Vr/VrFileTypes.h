// Our desktop's file typing: a small table of file types, each with a
// name, a legend, a parent type, the magic bytes and name patterns that
// identify it, and named values (such as "SelectionTarget", the clipboard
// target of files of the type). Movie types sit under "MovieFile".
#ifndef VR_VRFILETYPES_H
#define VR_VRFILETYPES_H

//! One file type.
struct VrFileType {
    const char* name;
    const char* legend;   //!< what users read
    const char* parent;   //!< the more general type, or null
    const char* selectionTarget;  //!< the "SelectionTarget" value, or null
};

//! The type of the file at path (a directory is "Directory"); null when
//! no type fits. Magic bytes decide before the name.
const VrFileType* VrFileTypeOfFile(const char* path);
//! The type of that name, or null.
const VrFileType* VrFileTypeNamed(const char* name);
//! Whether type is `ancestor` or one of its subtypes.
bool VrFileTypeIsA(const VrFileType* type, const char* ancestor);
//! A named value of the type ("SelectionTarget"), or null.
const char* VrFileTypeValue(const VrFileType* type, const char* key);

#endif
