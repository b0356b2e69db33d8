// The input section of a configuration: which data file to read, where to
// look for it, how its fields are separated, whether backslash escapes
// apply, and the declared columns in file order. Reading goes through the
// data library's file table reader.
#ifndef LIB_CF_CFINPUTSPEC_H
#define LIB_CF_CFINPUTSPEC_H

#include <cstdio>

class CfVar;
class CfVarList;
class DvFileTableReader;
class DvTable;

//! Input specification.
class CfInputSpec {
public:
    //! No file, no directories, TAB separator, no escapes, no variables.
    CfInputSpec();
    ~CfInputSpec();
    CfInputSpec(const CfInputSpec&) = delete;
    CfInputSpec& operator=(const CfInputSpec&) = delete;

    //! The field separator (0: TAB).
    void setSeparator(char c) { _separator = c; }
    //! Declares the next column of the data file.
    void addVar(CfVar* var);
    //! The data file named in the configuration (copied; not null).
    void setFile(const char* file);
    //! Directories searched for a relative file name (copied; none when
    //! dirs is null or n is 0).
    void setFilePath(const char* const* dirs, int n);
    //! Forgets the directories.
    void freeFilePathDirs();

    //! Reads the data: the configured file, else fileName, else input (a
    //! stream the reader closes); at most one of the two may be given.
    //! A new table (count 0); errors go to the data library's handler.
    DvTable* readTableCommon(const char* fileName, FILE* input);

    char getSeparator() const { return _separator; }  //!< the separator, 0 for TAB
    CfVarList* getVars() const { return _vars; }      //!< the declared variables
    const char* getFile() const { return _file; }     //!< the configured file, or null
    int getNumFilePathDirs() const { return _nFilePathDirs; }  //!< number of directories
    //! Directory i (below the count).
    const char* getFilePathDir(int i) const { return _filePathDirs[i]; }

    int _backslash;  //!< 1: decode backslash escapes (set by the grammar)

private:
    DvFileTableReader* _reader;  //!< held while reading, else null
    char _separator;             //!< 0: TAB
    CfVarList* _vars;            //!< held declared variables
    char* _file;                 //!< own copy, or null
    char** _filePathDirs;        //!< own copies, or null
    int _nFilePathDirs;          //!< number of directories
};

#endif
