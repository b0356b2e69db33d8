// A ray pick through the point of the screen where a world point falls,
// keeping copies of the picked points (with their full paths: the plain
// path length stops at the first node with hidden children) until the
// test releases them.
#ifndef DG_TEST_PICK_H
#define DG_TEST_PICK_H

#include <Inventor/SbLinear.h>
#include <Inventor/SbViewportRegion.h>

#include <vector>

class DgBarChartDetail;
class SoDetail;
class SoPath;
class SoNode;
class SoPickedPoint;

//! The picked points of one pick.
class DgTestPick {
public:
    //! Picks root (which holds a camera) at the pixel world projects to
    //! in region; with pickAll every point along the ray is kept.
    DgTestPick(SoNode* root, const SbViewportRegion& region, const SbVec3f& world, bool pickAll = false);
    ~DgTestPick();
    DgTestPick(const DgTestPick&) = delete;
    DgTestPick& operator=(const DgTestPick&) = delete;

    int count() const { return int(_points.size()); }                     //!< picked points
    const SoPickedPoint* point(int i) const { return _points[size_t(i)]; }  //!< point i
    //! Point i's path (dgFullLength and dgFullTail reach every node).
    const SoPath* path(int i) const;
    //! The nodes of point i's full path.
    std::vector<SoNode*> nodes(int i) const;
    //! Point i's detail for node, or null.
    const SoDetail* detail(int i, SoNode* node) const;
    //! Point i's chart detail for chart, or null.
    const DgBarChartDetail* chartDetail(int i, SoNode* chart) const;
    //! Lets go of the points (and so of their paths).
    void release();

private:
    std::vector<SoPickedPoint*> _points;  //!< owned copies
};

#endif
