// Parameter lists: a small vector of typed elements, searched linearly (lists
// hold a dozen keys at most, and callers rely on insertion order).
#include "platform/mediaparams/MediaParams.h"

#include <new>
#include <string>
#include <vector>

namespace {

// One value with its key. type tells which field counts: ival for integers and enumerations, fval
// for floats, sval for strings. The setters leave the others zero or empty.
struct Elem {
    std::string key;
    int type;
    int ival;
    double fval;
    std::string sval;
};

}  // namespace

// Keys are unique, since elements are added only through setElem.
struct DMparams {
    std::vector<Elem> elems;
};

namespace {

// The pointer is good only until the list next changes, as an append may move the elements.
const Elem* findElem(const DMparams* list, const char* key)
{
    if (!list || !key) return nullptr;
    for (const Elem& e : list->elems)
        if (e.key == key) return &e;
    return nullptr;
}

// Replaces the value of an existing key in place, else appends; never throws.
DMstatus setElem(DMparams* list, const Elem& value)
{
    if (!list) return DM_FAILURE;
    try {
        for (Elem& e : list->elems) {
            if (e.key == value.key) {
                // The type is replaced along with the value, while the element keeps its place in
                // the order.
                e = value;
                return DM_SUCCESS;
            }
        }
        list->elems.push_back(value);
    } catch (const std::bad_alloc&) {
        return DM_FAILURE;
    }
    return DM_SUCCESS;
}

DMstatus setNumber(DMparams* list, const char* key, int type, int ival, double fval)
{
    if (!key) return DM_FAILURE;
    // Building the element copies the key and can run out of memory before setElem's own guard is
    // reached.
    try {
        return setElem(list, Elem{key, type, ival, fval, std::string()});
    } catch (const std::bad_alloc&) {
        return DM_FAILURE;
    }
}

}  // namespace

DMstatus dmParamsCreate(DMparams** list)
{
    if (!list) return DM_FAILURE;
    *list = new (std::nothrow) DMparams;
    return *list ? DM_SUCCESS : DM_FAILURE;
}

void dmParamsDestroy(DMparams* list)
{
    delete list;
}

int dmParamsIsPresent(const DMparams* list, const char* key)
{
    return findElem(list, key) != nullptr;
}

int dmParamsGetInt(const DMparams* list, const char* key)
{
    const Elem* e = findElem(list, key);
    if (!e) return 0;
    // Floats are cut toward zero, so 29.97 reads as 29. A string reads as 0, the ival it was
    // stored with.
    return e->type == DM_TYPE_FLOAT ? static_cast<int>(e->fval) : e->ival;
}

int dmParamsGetEnum(const DMparams* list, const char* key)
{
    // The stored type isn't checked, so a key set as an integer can be read as an enumeration and
    // the other way round.
    return dmParamsGetInt(list, key);
}

double dmParamsGetFloat(const DMparams* list, const char* key)
{
    const Elem* e = findElem(list, key);
    if (!e) return 0.0;
    if (e->type == DM_TYPE_FLOAT) return e->fval;
    // Text is not parsed: the string "15" reads as 0.0, whereas the integer 15 reads as 15.0.
    if (e->type == DM_TYPE_STRING) return 0.0;
    return e->ival;
}

const char* dmParamsGetString(const DMparams* list, const char* key)
{
    const Elem* e = findElem(list, key);
    if (!e || e->type != DM_TYPE_STRING) return nullptr;
    // Points into the element itself, so callers must copy the text if they need it after changing
    // or destroying the list.
    return e->sval.c_str();
}

DMstatus dmParamsSetInt(DMparams* list, const char* key, int value)
{
    return setNumber(list, key, DM_TYPE_INT, value, 0.0);
}

DMstatus dmParamsSetEnum(DMparams* list, const char* key, int value)
{
    return setNumber(list, key, DM_TYPE_ENUM, value, 0.0);
}

DMstatus dmParamsSetFloat(DMparams* list, const char* key, double value)
{
    return setNumber(list, key, DM_TYPE_FLOAT, 0, value);
}

DMstatus dmParamsSetString(DMparams* list, const char* key, const char* value)
{
    // A std::string can't be built from null, so both are checked first; a null list is left to
    // setElem.
    if (!key || !value) return DM_FAILURE;
    try {
        return setElem(list, Elem{key, DM_TYPE_STRING, 0, 0.0, value});
    } catch (const std::bad_alloc&) {
        return DM_FAILURE;
    }
}

// Merges rather than replaces: keys already in the target take the new value at their old place,
// new ones are appended in source order, and the target's other keys stay.
DMstatus dmParamsCopyAllElems(const DMparams* from, DMparams* to)
{
    if (!from || !to) return DM_FAILURE;
    if (from == to) return DM_SUCCESS;
    // A failure partway leaves the elements copied so far in the target.
    for (const Elem& e : from->elems)
        if (setElem(to, e) != DM_SUCCESS) return DM_FAILURE;
    return DM_SUCCESS;
}

DMstatus dmParamsCopyElem(const DMparams* from, const char* key, DMparams* to)
{
    // Looked up before the same-list test, so a missing key fails even when both lists are one.
    const Elem* e = findElem(from, key);
    if (!e || !to) return DM_FAILURE;
    if (from == to) return DM_SUCCESS;
    return setElem(to, *e);
}

int dmParamsGetNumElems(const DMparams* list)
{
    return list ? static_cast<int>(list->elems.size()) : 0;
}

const char* dmParamsGetElem(const DMparams* list, int index)
{
    // Valid indices run from 0 to the count less one; an empty list has none.
    if (!list || index < 0 || index >= static_cast<int>(list->elems.size())) return nullptr;
    return list->elems[index].key.c_str();
}

int dmParamsGetElemType(const DMparams* list, int index)
{
    if (!list || index < 0 || index >= static_cast<int>(list->elems.size())) return -1;
    return list->elems[index].type;
}
