#include "lib/dv/exps/DvMessage.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "lib/dv/misc/DvPath.h"
#include "lib/dv/tables/DvTable.h"

DV_BASE_SOURCE(DvMessage, DvBase, "Message")

namespace {

// Longest conversion specification, terminating zero included.
constexpr size_t MAX_SPEC = 60;

}  // namespace

DvMessage::DvMessage(const char* format, DvExpList* exps)
    : _exps(exps), _format(nullptr), _path(nullptr), _table(nullptr), _index(DV_COUNT_NONE),
      _nPerLine(0), _shellQuoting(false)
{
    FATAL_ASSERT(format);
    FATAL_ASSERT(exps);
    _format = strdup(format);
    FATAL_ASSERT(_format != nullptr);
    _exps->ref();
}

DvMessage::DvMessage(DvExpList* exps)
    : _exps(exps), _format(nullptr), _path(nullptr), _table(nullptr), _index(DV_COUNT_NONE),
      _nPerLine(0), _shellQuoting(false)
{
    FATAL_ASSERT(exps);
    FATAL_ASSERT(exps->nExps() > 0);
    FATAL_ASSERT((*exps)[0]->type()->supportsStringValue());
    _exps->ref();
}

DvMessage::DvMessage(dvCount nPerLine)
    : _exps(nullptr), _format(nullptr), _path(nullptr), _table(nullptr), _index(DV_COUNT_NONE),
      _nPerLine(nPerLine), _shellQuoting(false)
{
}

DvMessage::~DvMessage()
{
    if (_exps) _exps->unref();
    std::free(_format);
}

std::string DvMessage::getMessage(DvTable* table, dvCount row)
{
    _table = table;
    _index = row;
    _path = nullptr;
    std::string out;
    make(out);
    return out;
}

std::string DvMessage::getMessage(DvPath* path)
{
    _path = path;
    _table = nullptr;
    std::string out;
    make(out);
    return out;
}

char* DvMessage::getMessage(DvTable* table, dvCount row, char* buffer, size_t size)
{
    return copyOut(getMessage(table, row), buffer, size);
}

char* DvMessage::getMessage(DvPath* path, char* buffer, size_t size)
{
    return copyOut(getMessage(path), buffer, size);
}

char* DvMessage::copyOut(const std::string& text, char* buffer, size_t size)
{
    FATAL_ASSERT(buffer);
    FATAL_ASSERT(size > 0);
    size_t n = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return buffer;
}

void DvMessage::appendShellQuoted(std::string& out, const char* text)
{
    out += '\'';
    for (const char* p = text; *p; p++) {
        if (*p == '\'')
            out += "'\\''";
        else
            out += *p;
    }
    out += '\'';
}

void* DvMessage::evaluateMember(dvCount i)
{
    DvExp* exp = (*_exps)[i];
    return _table ? exp->evaluate(_table, _index) : exp->evaluate(_path);
}

void DvMessage::make(std::string& out)
{
    FATAL_ASSERT((_path && !_table) || (!_path && _table));
    if (_format == nullptr && _exps == nullptr) {
        defaultListing(out);
        return;
    }
    if (_format != nullptr) {
        fillFromFormat(_format, 0, out);
        return;
    }
    // The format is member 0's text; copied, since evaluating the other
    // members may overwrite the type's text buffer.
    void* v = evaluateMember(0);
    const DvDataType* t = (*_exps)[0]->type();
    FATAL_ASSERT(t->supportsStringValue());
    const char* text = t->stringValue(v, DV_STRING_PRECISE, nullptr);
    std::string format = text ? text : "";
    fillFromFormat(format.c_str(), 1, out);
}

void DvMessage::fillFromFormat(const char* format, dvCount next, std::string& out)
{
    const char* p = format;
    while (*p) {
        if (p[0] != '%') {
            out += *p++;
            continue;
        }
        if (p[1] == '%') {
            out += '%';
            p += 2;
            continue;
        }
        if (next >= _exps->nExps()) {
            // No member left: the '%' and the character after it as written.
            out += *p++;
            if (*p) out += *p++;
            continue;
        }
        // The specification runs to the first letter.
        const char* end = p + 1;
        while (*end && !std::isalpha(static_cast<unsigned char>(*end))) end++;
        if (*end == '\0' || size_t(end - p) + 2 > MAX_SPEC) {
            // No letter before the end, or too long: copied as text.
            size_t n = *end ? size_t(end - p) + 1 : size_t(end - p);
            out.append(p, n);
            p += n;
            continue;
        }
        std::string spec(p, size_t(end - p) + 1);
        p = end + 1;
        dvCount member = next++;
        // The type is read after the evaluation: a name reference adopts
        // its column's type object on its first row and drops the one it
        // was built with.
        void* v = evaluateMember(member);
        const DvDataType* t = (*_exps)[member]->type();
        // Applying a conversion is the type's business: numbers and
        // texts check it (printing "***" for one they cannot print),
        // date-times read it as directives and vectors hand it to their
        // elements, so none reaches printf unchecked.
        FATAL_ASSERT(t->supportsStringValue());
        const char* text = t->stringValue(v, DV_STRING_READABLE, spec.c_str());
        if (text == nullptr) continue;
        if (_shellQuoting)
            appendShellQuoted(out, text);
        else
            out += text;
    }
}

void DvMessage::defaultListing(std::string& out)
{
    DvTable* table = _table;
    dvCount row = _index;
    if (_path) {
        DvEvalState state;
        state.set(_path);
        table = state._table;
        row = state._rowIndex;
    }
    FATAL_ASSERT(table);
    FATAL_ASSERT(row != DV_COUNT_NONE);
    FATAL_ASSERT(row < table->nRows());
    bool lineStart = true;
    unsigned nColumns = table->nColumns();
    for (unsigned c = 0; c < nColumns; c++) {
        DvColumn* column = table->column(c);
        const char* name = column->name();
        if (name == nullptr || name[0] == '%' || !column->type()->supportsStringValue()) continue;
        if (!lineStart) out += ", ";
        out += name;
        out += ' ';
        const char* text = column->type()->stringValue(column->datap(row), DV_STRING_READABLE, nullptr);
        if (text) out += text;
        lineStart = false;
        // Positions count hidden columns too.
        if (_nPerLine != 0 && c != 0 && c != nColumns - 1 && (c + 1) % _nPerLine == 0) {
            out += '\n';
            lineStart = true;
        }
    }
}
