// A glyph's drawing of a whole table recorded in a GL display list and
// replayed until something it was drawn from changes. A list belongs to
// one GL context, so there is one per toolkit cache context; each is kept
// with the table, the data columns and the row positions it was drawn
// from (the table and columns held, so that an object made at a freed
// one's address cannot pass for it). Lists are deleted through the
// toolkit's scheduled deletion: at once in their own context, else when
// that context is next current.
#ifndef DGRECORDEDDRAWING_H
#define DGRECORDEDDRAWING_H

#include <vector>

class DvColumn;
class DvTable;
class SoGLDisplayList;
class SoState;

//! Recorded drawings of one glyph, one per cache context.
class DgRecordedDrawing {
public:
    //! What a drawing is drawn from.
    struct Source {
        DvTable* table;          //!< the chart's table
        DvColumn* columns[2];    //!< the glyph's data columns
        DvColumn* positions[3];  //!< x, y, z of every table row (floats)
    };

    DgRecordedDrawing();
    ~DgRecordedDrawing();
    DgRecordedDrawing(const DgRecordedDrawing&) = delete;
    DgRecordedDrawing& operator=(const DgRecordedDrawing&) = delete;

    //! Calls the list of state's cache context when it was drawn from
    //! source; true when it did. A list drawn from anything else goes.
    bool replay(SoState* state, const Source& source);
    //! Opens a list for state's context that draws as it records; false
    //! when none can be made (no list id, or a toolkit cache being built).
    bool beginRecording(SoState* state, const Source& source);
    //! Closes the list begun and keeps it.
    void endRecording();
    //! Lets every list go.
    void clear();

private:
    struct Entry {
        int context = 0;                //!< the cache context
        SoGLDisplayList* list = nullptr;
        DvTable* table = nullptr;       //!< held
        DvColumn* columns[2] = {nullptr, nullptr};  //!< held
        std::vector<float> positions;   //!< x, y, z values in row order
    };

    //! The entry of context, or null.
    Entry* find(int context);
    //! Releases what entry holds, deleting its list through state when given.
    static void release(Entry& entry, SoState* state);
    //! True when entry was drawn from source.
    static bool drawnFrom(const Entry& entry, const Source& source);
    //! The position values of source.
    static std::vector<float> positionValues(const Source& source);

    std::vector<Entry> _entries;  //!< one per cache context
    bool _recording;              //!< a list is open (the last entry)
};

#endif
