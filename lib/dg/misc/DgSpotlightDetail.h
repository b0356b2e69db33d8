// Pick detail: which of a spotlight's paths was hit.
// It holds what it names, so it stays valid when the scene or the data
// change after the pick.
#ifndef DGSPOTLIGHTDETAIL_H
#define DGSPOTLIGHTDETAIL_H

#include <Inventor/details/SoDetail.h>
#include <Inventor/details/SoSubDetail.h>

#include <Inventor/SoPath.h>

//! which of a spotlight's paths was hit.
class DgSpotlightDetail : public SoDetail {
    SO_DETAIL_HEADER(DgSpotlightDetail);

public:
    //! Registers the detail type (once).
    static void initClass();

    //! Holds path (referenced when not null).
    explicit DgSpotlightDetail(SoPath* path);

    ~DgSpotlightDetail() override;

    //! A new detail with the same values (and its own references).
    SoDetail* copy() const override;

    SoPath* getPath() const { return _path; }  //!< the path, or null

private:
    SoPath* _path;  //!< referenced, or null

};

#endif
