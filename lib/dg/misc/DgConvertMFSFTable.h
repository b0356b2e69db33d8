// Field converter between one table and a list of tables, both ways: the
// input that changed last decides the direction.
#ifndef DGCONVERTMFSFTABLE_H
#define DGCONVERTMFSFTABLE_H

#include <Inventor/engines/SoFieldConverter.h>
#include <Inventor/engines/SoSubEngine.h>

#include "lib/dg/misc/DgMFTable.h"
#include "lib/dg/misc/DgSFTable.h"

//! One table to a list of it, and a list to its first table.
class DgConvertMFSFTable : public SoFieldConverter {
    SO_ENGINE_HEADER(DgConvertMFSFTable);

public:
    //! Registers the engine type and both conversions (once).
    static void initClass();
    DgConvertMFSFTable();

    DgSFTable sfinput;        //!< a single table
    DgMFTable mfinput;        //!< a table list
    SoEngineOutput sfoutput;  //!< (DgSFTable)
    SoEngineOutput mfoutput;  //!< (DgMFTable)

    //! sfinput for the single-table type, mfinput for the list type.
    SoField* getInput(SoType type) override;
    //! sfoutput for the single-table type, mfoutput for the list type.
    SoEngineOutput* getOutput(SoType type) override;

protected:
    ~DgConvertMFSFTable() override;

private:
    void inputChanged(SoField* which) override;
    void evaluate() override;

    SoField* _lastChanged = nullptr;  //!< the input changed last
};

#endif
