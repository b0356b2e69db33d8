// The spring box's arithmetic, free of X so that it can be checked alone.
#ifndef VR_VRSPRINGLAYOUT_H
#define VR_VRSPRINGLAYOUT_H

#include <vector>

//! One child: preferred outer sizes and spring weights (negative counts as 0).
struct VrSpringChild {
    int prefMain;     //!< preferred size along the box
    int prefCross;    //!< preferred size across the box
    int before, own, after;                //!< springs along the box
    int crossBefore, crossOwn, crossAfter; //!< springs across the box
};

//! Where one child goes (outer sizes).
struct VrSpringPlace {
    int posMain, sizeMain, posCross, sizeCross;
};

//! Preferred size along the box.
int vrSpringPreferredMain(const std::vector<VrSpringChild>& children, int margin, int spacing);
//! Preferred size across the box.
int vrSpringPreferredCross(const std::vector<VrSpringChild>& children, int margin);
//! Places the children in a box of the given size.
std::vector<VrSpringPlace> vrSpringLayout(const std::vector<VrSpringChild>& children, int mainSize,
                                          int crossSize, int marginMain, int marginCross,
                                          int spacing);

#endif
