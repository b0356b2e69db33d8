/*
 * Collects the settings for reading a data file and then performs the read. The setters store
 * private copies of the file name and directories, while declared variables are held in a list.
 * readTableCommon turns all of this into a temporary reader, so the setters have to run before it.
 * The reader lives only for that call and is released on both the normal and the exception path.
 */
#include "lib/cf/CfInputSpec.h"

#include <cstdlib>
#include <cstring>

#include "lib/cf/CfVar.h"
#include "lib/cf/CfVarList.h"
#include "lib/dg/misc/RCSId.h"
#include "lib/dv/misc/DvError.h"
#include "lib/dv/readers/DvFileTableReader.h"
#include "platform/base/FatalAssert.h"

RCSID("$Id: CfInputSpec.cpp,v 1.1 $");

namespace {

char* copyText(const char* text)
{
    char* copy = strdup(text);
    FATAL_ASSERT(copy);
    return copy;
}

}  // namespace

CfInputSpec::CfInputSpec()
    : _backslash(0),
      _reader(nullptr),
      _separator(0),
      _vars(new CfVarList(0)),
      _file(nullptr),
      _filePathDirs(nullptr),
      _nFilePathDirs(0)
{
    _vars->ref();
}

CfInputSpec::~CfInputSpec()
{
    DvRef::unrefIf(_reader);
    std::free(_file);
    _vars->unref();
    freeFilePathDirs();
}

void CfInputSpec::addVar(CfVar* var)
{
    _vars->addVar(var);
}

void CfInputSpec::setFile(const char* file)
{
    // The old copy is freed before the new one is made, so file must not point into it.
    std::free(_file);
    _file = nullptr;
    FATAL_ASSERT(file);
    _file = copyText(file);
}

void CfInputSpec::setFilePath(const char* const* dirs, int n)
{
    freeFilePathDirs();
    if (!dirs || n <= 0) return;
    _filePathDirs = static_cast<char**>(std::malloc(sizeof(char*) * size_t(n)));
    FATAL_ASSERT(_filePathDirs);
    for (int i = 0; i < n; i++) _filePathDirs[i] = copyText(dirs[i]);
    // Set last, once each slot is filled, since freeFilePathDirs frees as many strings as this
    // count says.
    _nFilePathDirs = n;
}

void CfInputSpec::freeFilePathDirs()
{
    for (int i = 0; i < _nFilePathDirs; i++) std::free(_filePathDirs[i]);
    std::free(_filePathDirs);
    _filePathDirs = nullptr;
    _nFilePathDirs = 0;
}

DvTable* CfInputSpec::readTableCommon(const char* fileName, FILE* input)
{
    FATAL_ASSERT(!(fileName && input));
    // The stream is the reader's to close; one the configured file
    // overrides is closed here.
    if (_file && input) {
        std::fclose(input);
        input = nullptr;
    }
    _reader = new DvFileTableReader(_vars->size());
    _reader->ref();
    DvTable* table = nullptr;
    try {
        _reader->setFilePath(_filePathDirs, _nFilePathDirs);
        _reader->_backslashes = char(_backslash);
        // Columns are added in declaration order, which therefore has to match the order of fields
        // in the file.
        for (unsigned i = 0; i < _vars->size(); i++)
            _reader->addColumn((*_vars)[i]->getName(), (*_vars)[i]->getType());
        if (_separator) _reader->_separator = _separator;
        if (_file) _reader->setFile(_file);
        else if (fileName) _reader->setFile(fileName);
        else if (input) _reader->setFile(input);
        if (_file || fileName || input) table = _reader->read(nullptr);
        else dvReportError("No Data File Specified", nullptr);
    } catch (...) {
        _reader->unref();
        _reader = nullptr;
        throw;
    }
    _reader->unref();
    _reader = nullptr;
    return table;
}
