// Warnings about a node's data columns that go out once per node and
// cause: a chart drawn every frame over a bad column must not repeat the
// same text on every render.
#ifndef DGWARNONCE_H
#define DGWARNONCE_H

#include <string>
#include <vector>

class SoField;
class SoFieldContainer;

//! The warnings one node has posted.
class DgWarnOnce {
public:
    //! Posts a toolkit warning naming node's class, field, column and
    //! cause, unless one was posted for that field and cause before.
    void post(const SoFieldContainer* node, const SoField& field, const std::string& column, const char* cause);

private:
    std::vector<std::string> _posted;  //!< field and cause of each warning posted
};

#endif
