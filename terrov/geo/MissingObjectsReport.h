// The report of data objects that the outlines lack: one name per line and
// per data row, at a fixed name in a shared folder that users and scripts
// know. The report's name is never opened: a private temporary file in the
// same folder is written and renamed over it, so a link planted at that
// name is replaced, not followed.
#ifndef TERROV_GEO_MISSINGOBJECTSREPORT_H
#define TERROV_GEO_MISSINGOBJECTSREPORT_H

#include <string>
#include <vector>

//! Writer of the missing-objects report.
class MissingObjectsReport {
public:
    //! "/var/tmp/,terrov.missing.gfx".
    static const char* defaultPath();
    //! The report's path in use.
    static const std::string& path();
    //! Moves the report elsewhere (tests); null: back to the default.
    static void setPath(const char* path);

    //! Replaces the report with names, each followed by a line feed. A
    //! report that cannot be written is skipped; one that cannot replace
    //! the file there (another user's, in a sticky folder) is skipped with
    //! a line on standard error. True when the report was replaced.
    static bool write(const std::vector<const char*>& names);
};

#endif
