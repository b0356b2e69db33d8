// The widgets of the logo form a top-level window shows before a map: the
// logo panel and the version text on a form that may only grow.
#ifndef TERROV_APP_APPHOLDERFORMUI_H
#define TERROV_APP_APPHOLDERFORMUI_H

#include <Vk/VkComponent.h>

class OvkVrlLogo;

//! Builds the logo form's widget tree.
class AppHolderFormUI : public VkComponent {
public:
    AppHolderFormUI(const char* name, Widget parent);
    explicit AppHolderFormUI(const char* name);
    ~AppHolderFormUI() override;
    const char* className() override;

protected:
    void create(Widget parent);

    OvkVrlLogo* _logo;    //!< "initialLogo"
    Widget _topForm;      //!< the base widget
    Widget _logoForm;     //!< "copyrightForm"
    Widget _versionLabel; //!< "copyrightLabel"
    Widget _versionRC;    //!< "copyrightRC"

    static String _defaultAppHolderFormUIResources[];
};

#endif
