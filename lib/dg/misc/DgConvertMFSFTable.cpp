/*
 * Converts between a single table field and a table list field with one engine type that has an
 * input and an output for each. The database picks the pair through getInput and getOutput, by
 * field type. inputChanged notes which input was touched, and evaluate reads that one and writes
 * both outputs.
 */
#include "lib/dg/misc/DgConvertMFSFTable.h"

#include <Inventor/SoDB.h>

#include "lib/dg/misc/RCSId.h"
#include "platform/base/FatalAssert.h"

RCSID("$Id: DgConvertMFSFTable.cpp,v 1.1 $");

SO_ENGINE_SOURCE(DgConvertMFSFTable);

void DgConvertMFSFTable::initClass()
{
    if (classTypeId != SoType::badType()) return;
    SO_ENGINE_INIT_CLASS(DgConvertMFSFTable, SoFieldConverter, "FieldConverter");
    // One engine type is registered for both directions, which is why getInput and getOutput must
    // look at the type.
    SoDB::addConverter(DgSFTable::getClassTypeId(), DgMFTable::getClassTypeId(), classTypeId);
    SoDB::addConverter(DgMFTable::getClassTypeId(), DgSFTable::getClassTypeId(), classTypeId);
}

DgConvertMFSFTable::DgConvertMFSFTable()
{
    SO_ENGINE_CONSTRUCTOR(DgConvertMFSFTable);
    SO_ENGINE_ADD_INPUT(sfinput, (nullptr));
    SO_ENGINE_ADD_INPUT(mfinput, ());
    SO_ENGINE_ADD_OUTPUT(sfoutput, DgSFTable);
    SO_ENGINE_ADD_OUTPUT(mfoutput, DgMFTable);
}

DgConvertMFSFTable::~DgConvertMFSFTable() {}

SoField* DgConvertMFSFTable::getInput(SoType type)
{
    // Coin asks with no type when it disconnects the converter: the input
    // then is the one that is connected.
    if (type == SoType::badType()) return sfinput.isConnected() ? static_cast<SoField*>(&sfinput) : &mfinput;
    if (type.isDerivedFrom(DgSFTable::getClassTypeId())) return &sfinput;
    FATAL_ASSERT(type.isDerivedFrom(DgMFTable::getClassTypeId()));
    return &mfinput;
}

SoEngineOutput* DgConvertMFSFTable::getOutput(SoType type)
{
    // As for the input, a request without a type is answered with the output in use, here judged
    // by its connections.
    if (type == SoType::badType())
        return sfoutput.getNumConnections() > 0 ? &sfoutput : &mfoutput;
    if (type.isDerivedFrom(DgSFTable::getClassTypeId())) return &sfoutput;
    FATAL_ASSERT(type.isDerivedFrom(DgMFTable::getClassTypeId()));
    return &mfoutput;
}

void DgConvertMFSFTable::inputChanged(SoField* which)
{
    _lastChanged = which;
}

void DgConvertMFSFTable::evaluate()
{
    DvTable* t;
    // Before any change is noted _lastChanged is null and the single input is read. An empty list
    // yields a null table, and entries after the first are ignored.
    if (_lastChanged == &mfinput)
        t = mfinput.getNum() > 0 ? mfinput[0] : nullptr;
    else
        t = sfinput.getValue();
    SO_ENGINE_OUTPUT(sfoutput, DgSFTable, setValue(t));
    if (t) {
        SO_ENGINE_OUTPUT(mfoutput, DgMFTable, setValue(t));
    } else {
        SO_ENGINE_OUTPUT(mfoutput, DgMFTable, setValue());
    }
}
