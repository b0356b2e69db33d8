// Typed parameter lists under text keys, the currency of the movie library:
// movies, tracks, data entries and caller buffers all describe themselves
// with one.
#ifndef PLATFORM_MEDIAPARAMS_MEDIAPARAMS_H
#define PLATFORM_MEDIAPARAMS_MEDIAPARAMS_H

#include "platform/mediaparams/MediaStatus.h"

//! Opaque parameter list; elements keep the order in which keys were added.
typedef struct DMparams DMparams;

//! Element type codes returned by dmParamsGetElemType.
enum DMparamtype {
    DM_TYPE_ENUM = 100,
    DM_TYPE_INT = 101,
    DM_TYPE_STRING = 102,
    DM_TYPE_FLOAT = 103
};

//! Makes a new empty list.
DMstatus dmParamsCreate(DMparams** list);
//! Frees the list and every value in it; a null list is ignored.
void dmParamsDestroy(DMparams* list);

//! Non-zero when the key has a value in the list.
int dmParamsIsPresent(const DMparams* list, const char* key);

//! The 32-bit value of an integer element; 0 when absent.
int dmParamsGetInt(const DMparams* list, const char* key);
//! The value of an enumeration element; 0 when absent.
int dmParamsGetEnum(const DMparams* list, const char* key);
//! The value of a float element as a double; 0.0 when absent.
double dmParamsGetFloat(const DMparams* list, const char* key);
//! The text of a string element, owned by the list; null when absent.
const char* dmParamsGetString(const DMparams* list, const char* key);

//! Set or replace one element; the text is copied.
DMstatus dmParamsSetInt(DMparams* list, const char* key, int value);
DMstatus dmParamsSetEnum(DMparams* list, const char* key, int value);
DMstatus dmParamsSetFloat(DMparams* list, const char* key, double value);
DMstatus dmParamsSetString(DMparams* list, const char* key, const char* value);

//! Copies every element of `from` into `to`, each keeping its type.
DMstatus dmParamsCopyAllElems(const DMparams* from, DMparams* to);
//! Copies one element; failure when `from` lacks the key.
DMstatus dmParamsCopyElem(const DMparams* from, const char* key, DMparams* to);

//! Number of elements.
int dmParamsGetNumElems(const DMparams* list);
//! Key of the element at `index` in list order; null outside the list.
const char* dmParamsGetElem(const DMparams* list, int index);
//! Type code (DMparamtype) of the element at `index`; -1 outside the list.
int dmParamsGetElemType(const DMparams* list, int index);

#endif
