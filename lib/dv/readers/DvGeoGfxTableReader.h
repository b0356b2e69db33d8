// Reader of outline files: one map object per record (keyword, full name,
// vertex-pair count, shape hints, then the coordinates or the keywords of
// the sub-objects it is made of). Besides the five fields it derives the
// coordinates as numbers, the rows that draw each object and the
// coordinates scaled into one unit square shared by the map's outlines.
#ifndef LIB_DV_READERS_DVGEOGFXTABLEREADER_H
#define LIB_DV_READERS_DVGEOGFXTABLEREADER_H

#include "lib/dv/readers/DvFileTableReader.h"

class DvTableList;

//! Outline table reader.
class DvGeoGfxTableReader : public DvFileTableReader {
    DV_BASE_HEADER(DvGeoGfxTableReader)

public:
    //! Declares the five fields; the argument is not used.
    explicit DvGeoGfxTableReader(unsigned nColumns = 0);
    ~DvGeoGfxTableReader() override;

    //! Fixes the extent used for scaling (called before read).
    void setUnscaledXYminMax(double xmin, double xmax, double ymin, double ymax);
    //! Reads the file and derives the columns; null only when an installed
    //! error handler returned after a report.
    DvTable* read(const char* name) override;

    //! Extent of the table's raw vertices (its scaled extent when it has none).
    static void getUnscaledXYminMax(DvTable* gfxTable, double* xmin, double* xmax, double* ymin,
                                    double* ymax);
    //! Union of those extents over a list of tables.
    static void getUnscaledXYminMax(DvTableList* gfxTableList, double* xmin, double* xmax,
                                    double* ymin, double* ymax);
    //! Extent of the scaled vertices of the objects drawn by the rows that
    //! mask selects (all when null); returns the number of drawn objects.
    static int getScaledXYminMax(DvTable* gfxTable, unsigned* mask, double* xmin, double* xmax,
                                 double* ymin, double* ymax);
    //! The same over a list, table i with masks[i] (all rows when masks is null).
    static int getScaledXYminMax(DvTableList* gfxTableList, unsigned** masks, double* xmin,
                                 double* xmax, double* ymin, double* ymax);
    //! Turns a one-column table of keywords into an outline table of
    //! placeholder squares laid out to the right of what tables draw.
    static void addGfxTableObjs(DvTableList* tables, unsigned** masks, DvTable* missing);

private:
    //! Appends the "#EXTREMES#" record of the fixed extent.
    void appendExtremes(DvTable* table);
    //! Derives the three columns; false after a report that returned.
    bool deriveColumns(DvTable* table, const char* name);

    double _xmin;         //!< unscaled extent
    double _xmax;         //!< unscaled extent
    double _ymin;         //!< unscaled extent
    double _ymax;         //!< unscaled extent
    char _extentFixed;    //!< set by setUnscaledXYminMax
};

#endif
