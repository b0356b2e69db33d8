// A box drawn as immediate-mode quads into a GL_QUADS batch the caller
// keeps open, so that glyphs draw thousands of boxes without toolkit
// nodes. Top, sides and front/back get three shades of one colour, which
// tells them apart with lighting off.
#ifndef DGSIMPLECUBE_H
#define DGSIMPLECUBE_H

//! Immediate-mode box drawer; users write the members before each draw.
class DgSimpleCube {
public:
    DgSimpleCube();
    virtual ~DgSimpleCube();

    //! Emits the faces between the caller's glBegin(GL_QUADS) and glEnd();
    //! changes only the current colour and normal.
    void GLRender();

    const float* _color;  //!< base colour (red, green, blue); not owned, set before drawing
    float _height;        //!< extent along y from _y; may be negative
    float _width;         //!< extent along x
    float _depth;         //!< extent along z
    float _xOffset;       //!< from _x back to the low x side
    float _zOffset;       //!< from _z back to the low z side
    float _x;             //!< reference x
    float _z;             //!< reference z
    float _y;             //!< base y
    int _drawBottom;      //!< nonzero: the bottom face is drawn too
};

#endif
