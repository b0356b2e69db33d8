// The anchor of the scene-node library: calling Dg::init from main keeps the
// library (and its start-up registration) in the program.
#ifndef DG_H
#define DG_H

class Dg {
public:
    //! Does nothing; its call ties the library into the link.
    static void init();
};

#endif
