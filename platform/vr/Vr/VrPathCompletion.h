// File-name completion of the enhanced file-selection box, free of X.
#ifndef VR_VRPATHCOMPLETION_H
#define VR_VRPATHCOMPLETION_H

#include <string>
#include <vector>

//! Completes typed against names: a name equal to typed or the only one
//! starting with it is taken whole; otherwise, unless exact, the longest
//! prefix all candidates share. Names starting with '.' count only when
//! typed does. The answer is typed itself when nothing completes.
std::string VrCompleteName(const std::vector<std::string>& names, const std::string& typed, bool exact);

//! Completes the last component of path against the entries of its
//! directory (base is used for a path without '/'); a completed directory
//! gets a trailing '/'. The path itself when nothing completes.
std::string VrCompletePath(const std::string& path, const std::string& base, bool exact);

#endif
