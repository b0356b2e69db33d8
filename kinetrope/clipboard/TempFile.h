// Temporary files handed to other programs: created exclusively, mode
// 0600, in $TMPDIR (else the system's temporary directory), with a prefix.
#ifndef KINETROPE_CLIPBOARD_TEMPFILE_H
#define KINETROPE_CLIPBOARD_TEMPFILE_H

#include <string>

//! The name of a new empty file "<dir>/<prefix>XXXXXX"; empty on failure.
std::string createTempFile(const char* prefix);

#endif
