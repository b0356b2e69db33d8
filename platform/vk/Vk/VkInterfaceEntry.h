// One record of a component's interface table, the description an
// interface builder reads to offer a component's settings. Tables end with
// a record whose name is NULL.
#ifndef VK_VKINTERFACEENTRY_H
#define VK_VKINTERFACEENTRY_H

//! Attribute name, setter name and type name ("Boolean", "String", "Float",
//! "Int", "Callback"); the last three words are unused and empty.
struct VkInterfaceEntry {
    const char* resourceName;  //!< attribute (or named callback) name
    const char* methodName;    //!< the member function that sets it, or NULL
    const char* argType;       //!< type of the attribute
    const void* unused[3];     //!< always empty
};

#endif
