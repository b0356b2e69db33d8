// Small tables and an error recorder for the expression tests.
#ifndef TESTS_LIB_DV_EXPS_DVEXPTESTSUPPORT_H
#define TESTS_LIB_DV_EXPS_DVEXPTESTSUPPORT_H

#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "lib/dv/columns/DvDataColumnStorage.h"
#include "lib/dv/exps/DvExp.h"
#include "lib/dv/misc/DvError.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvDoubleType.h"
#include "lib/dv/types/DvIntType.h"
#include "lib/dv/types/DvStringType.h"

namespace dvtest {

constexpr int NI = INT32_MIN;  // integer null
const double ND = NAN;         // stands for the double null in lists

//! A referenced table whose text cells are freed with it.
class TestTable {
public:
    explicit TestTable(const char* name = nullptr) : _table(DvTable::create(DvName(name), 4))
    {
        _table->ref();
    }
    ~TestTable()
    {
        for (DvColumn* c : _texts)
            for (unsigned i = 0; i < c->nItems(); i++) c->type()->freeData(c->datap(i));
        _table->unref();
    }
    TestTable(const TestTable&) = delete;
    TestTable& operator=(const TestTable&) = delete;

    DvTable* operator->() const { return _table; }
    DvTable* get() const { return _table; }

    //! Adds an integer column (NI is the null) with the given type object.
    DvColumn* addInt(const char* name, std::initializer_list<int> values, DvDataType* type = nullptr)
    {
        DvDataColumnStorage* s = new DvDataColumnStorage(type ? type : new DvIntType, 0);
        for (int v : values) std::memcpy(s->datap(s->nItems()), &v, 4);
        return add(name, s);
    }
    //! Adds a double column (NAN is the null).
    DvColumn* addDouble(const char* name, std::initializer_list<double> values)
    {
        DvDoubleType* t = new DvDoubleType;
        DvDataColumnStorage* s = new DvDataColumnStorage(t, 0);
        for (double v : values) {
            void* cell = s->datap(s->nItems());
            if (std::isnan(v)) t->setNull(cell);
            else t->setFromDouble(cell, v);
        }
        return add(name, s);
    }
    //! Adds a text column (a null pointer is the null text).
    DvColumn* addString(const char* name, std::initializer_list<const char*> values)
    {
        DvStringType* t = new DvStringType;
        DvDataColumnStorage* s = new DvDataColumnStorage(t, 0);
        for (const char* v : values) {
            void* cell = s->datap(s->nItems());
            t->zeroValue(cell);
            if (v) t->setFromString(cell, v, 0);
            else t->setNull(cell);
        }
        DvColumn* c = add(name, s);
        _texts.push_back(c);
        return c;
    }

private:
    DvColumn* add(const char* name, DvDataColumnStorage* s)
    {
        DvColumn* c = new DvColumn(DvName(name), s);
        _table->addColumn(c);
        return c;
    }

    DvTable* _table;
    std::vector<DvColumn*> _texts;
};

//! Records reports instead of exiting, for the life of the object.
class ErrorRecorder {
public:
    ErrorRecorder() { messages().clear(); _old = dvSetErrorHandler(record); }
    ~ErrorRecorder() { dvSetErrorHandler(_old); }
    static std::vector<std::string>& messages()
    {
        static std::vector<std::string> m;
        return m;
    }

private:
    static void record(const char* message) { messages().push_back(message); }
    DvErrorHandler _old;
};

//! Holds one reference on an expression for a test's scope.
class Held {
public:
    explicit Held(DvExp* e) : _e(e) { _e->ref(); }
    ~Held() { _e->unref(); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    DvExp* operator->() const { return _e; }
    DvExp* get() const { return _e; }

private:
    DvExp* _e;
};

inline int32_t asInt(const void* cell)
{
    int32_t v;
    std::memcpy(&v, cell, 4);
    return v;
}

inline double asDouble(const void* cell)
{
    double v;
    std::memcpy(&v, cell, 8);
    return v;
}

inline const char* asText(const void* cell) { return DvStringType::text(cell); }

//! Integer value of e on row of t.
inline int32_t intAt(DvExp* e, DvTable* t, dvCount row) { return asInt(e->evaluate(t, row)); }

}  // namespace dvtest

#endif
