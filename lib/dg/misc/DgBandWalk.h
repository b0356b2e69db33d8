// The walk of the floor-standing box glyphs over rows in three distance
// bands: near rows as boxes, middle rows as cheaper quads (both inside one
// GL_QUADS batch), far rows as lines (a GL_LINES batch). Each row moves on
// from the band of the row before, so a distance equal to a threshold
// keeps the previous row's band, and the batch changes only where the
// band does.
#ifndef DGBANDWALK_H
#define DGBANDWALK_H

class SoMFFloat;

//! One pass over the rows of a cell.
class DgBandWalk {
public:
    //! The three bands.
    enum Band { NEAR, MIDDLE, FAR };

    //! The near and far thresholds from the first two values of a
    //! thresholds field, each times factor: one value serves as both; with
    //! none every row is near.
    static void thresholds(const SoMFFloat& field, double factor, float& nearThreshold, float& farThreshold);

    //! Begins a GL_QUADS batch in the near band.
    DgBandWalk(float nearThreshold, float farThreshold);
    //! The band of a row at distance d, switching batches on the way.
    Band enter(float d);
    //! Ends the open batch.
    void finish();

private:
    float _t0;    //!< near threshold
    float _t1;    //!< far threshold
    Band _band;   //!< band of the previous row
};

#endif
