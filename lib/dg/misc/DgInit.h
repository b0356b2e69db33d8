// Start-up registration of the scene-node library: every action, detail,
// element, field, converter and node class registers its type with Coin in
// one fixed order, then the library's elements are enabled in the actions
// that traverse its nodes. Run once from main (or a test's set-up) after
// the toolkit is up and before the first library node is made.
#ifndef DGINIT_H
#define DGINIT_H

//! One node class of the registration table, in its fixed order.
struct DgInitNodeClass {
    const char* name;        //!< the class's type name ("SoNodeKit" marks SoNodeKit::init)
    const char* parentName;  //!< the type it is registered under
    bool concrete;           //!< has an instance function
    void (*initClass)();     //!< its registration
};

//! The library's start-up registrar.
class DgInit {
public:
    //! Runs the registration (once per process; later calls do nothing).
    DgInit();

    //! The same, as a call.
    static void init();

    //! The node classes in registration order (count in n).
    static const DgInitNodeClass* nodeClasses(int& n);
};

#endif
