// Description of one outline file: its name, the directories to look for
// it in and, optionally, the unscaled extent to read it in. Reading gives
// the outline table registered under the file's name; a table already
// registered under it is used again when it covers the extent.
#ifndef TERROV_GEO_CFINPUTGFXSPEC_H
#define TERROV_GEO_CFINPUTGFXSPEC_H

#include <string>
#include <vector>

class DvTable;

//! Outline file description.
class CfInputGfxSpec {
public:
    //! No file, no directories, no extent.
    CfInputGfxSpec();
    ~CfInputGfxSpec();
    CfInputGfxSpec(const CfInputGfxSpec&) = delete;
    CfInputGfxSpec& operator=(const CfInputGfxSpec&) = delete;

    //! The outline file's name (copied; not null).
    void setFile(const char* file);
    //! Directories searched for a relative name, in order (copied; none
    //! when dirs is null or n is 0).
    void setFilePath(const char* const* dirs, int n);
    //! A directory tried after those and the working directory (the
    //! configuration's; empty: none).
    void setLastDir(const std::string& dir);
    //! The unscaled extent to read the file in.
    void setUnscaledXYminMax(double xmin, double xmax, double ymin, double ymax);
    //! Forgets the directories.
    void freeFilePathDirs();

    //! The outline table of fileName (null: the set file); the caller
    //! takes the reference. Reader errors go to the data library's handler.
    DvTable* readTableCommon(const char* fileName);

    const char* getFile() const { return _haveFile ? _file.c_str() : nullptr; }  //!< name or null
    int getNumFilePathDirs() const { return int(_filePathDirs.size()); }  //!< directories
    //! Directory i (below the count).
    const char* getFilePathDir(int i) const { return _filePathDirs[size_t(i)].c_str(); }
    //! True once an extent was set.
    bool haveUnscaledXYminMax() const { return _haveUnscaledXYminMax; }

private:
    //! True when table is an outline table whose raw extent covers the set one.
    bool usable(DvTable* table) const;

    std::string _file;                       //!< outline file name
    bool _haveFile;                          //!< whether _file is set
    std::vector<std::string> _filePathDirs;  //!< search directories
    std::string _lastDir;                    //!< tried last, or empty
    double _xmin;                            //!< unscaled extent
    double _xmax;                            //!< unscaled extent
    double _ymin;                            //!< unscaled extent
    double _ymax;                            //!< unscaled extent
    bool _haveUnscaledXYminMax;              //!< extent set
};

#endif
